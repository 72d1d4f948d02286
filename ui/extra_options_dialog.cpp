#include "ui/extra_options_dialog.h"

#include "list/list_commands.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace vm {

ExtraOptionsDialog::ExtraOptionsDialog(Workspace& ws, QWidget* parent)
    : FixedDialog(parent, Kind::ToolWindow, QStringLiteral("Дополнительно..."), {360, 222}, 5), ws_(ws) {
    const QFont tahoma = designFont(QStringLiteral("Tahoma"), 8);

    auto* source = place(new QGroupBox(QStringLiteral("Дата на снимке"), clientArea()), 4, 2, 352, 64);
    fileTime_ = place(new QRadioButton(QStringLiteral("Время изменения файла"), source), 10, 18, 272, 17);
    captureDate_ = place(new QRadioButton(QStringLiteral("Дата съёмки из EXIF"), source), 10, 39, 272, 17);
    fileTime_->setChecked(true);

    upright_ = place(new QCheckBox(QStringLiteral("Ставить снимки прямо по EXIF"), clientArea()), 14, 74, 342, 17);
    keepMetadata_ =
        place(new QCheckBox(QStringLiteral("Сохранять EXIF, XMP и ICC-профиль"), clientArea()), 14, 96, 342, 17);
    keepFileTime_ =
        place(new QCheckBox(QStringLiteral("Сохранять время изменения файла"), clientArea()), 14, 118, 342, 17);
    lossless_ =
        place(new QCheckBox(QStringLiteral("Не пережимать JPEG (менять только блоки под штампом)"), clientArea()), 14,
              140, 342, 17);
    // Such an output keeps the source's own quantization tables, so the chosen quality has no say.
    placeLabel(new QLabel(QStringLiteral("Качество из окна «Сжатие...» тогда не используется."), clientArea()), 31, 160,
               325, 14);

    apply_ = place(makeButton(QStringLiteral("Применить")), 244, 190, 112, 25);
    apply_->setFont(tahoma);
    apply_->setCursor(Qt::PointingHandCursor);
    connect(apply_, &QPushButton::clicked, this, &ExtraOptionsDialog::apply);
}

void ExtraOptionsDialog::showModal() {
    const SessionState& s = ws_.session;
    (s.dateSource == DateSource::CaptureDate ? captureDate_ : fileTime_)->setChecked(true);
    upright_->setChecked(s.upright);
    keepMetadata_->setChecked(s.keepMetadata);
    keepFileTime_->setChecked(s.keepFileTime);
    lossless_->setChecked(s.lossless);
    runModal();
}

void ExtraOptionsDialog::apply() {
    SessionState& s = ws_.session;
    s.dateSource = captureDate_->isChecked() ? DateSource::CaptureDate : DateSource::FileTime;
    s.upright = upright_->isChecked();
    s.keepMetadata = keepMetadata_->isChecked();
    s.keepFileTime = keepFileTime_->isChecked();
    s.lossless = lossless_->isChecked();
    accept();
    reshowCurrentPicture(ws_);
}

}  // namespace vm
