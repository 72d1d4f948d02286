#include "ui/extra_options_dialog.h"

#include "list/list_commands.h"
#include "stamp/placement.h"
#include "stamp/stamp_look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace vm {

namespace {

// The height the field offers while the option is off: large enough to read on a print.
constexpr int kSuggestedStampHeight = 4;

}  // namespace

ExtraOptionsDialog::ExtraOptionsDialog(Workspace& ws, QWidget* parent)
    : FixedDialog(parent, Kind::ToolWindow, QStringLiteral("Дополнительно..."), {300, 232}, 5), ws_(ws) {
    const QFont tahoma = designFont(QStringLiteral("Tahoma"), 8);

    auto* source = place(new QGroupBox(QStringLiteral("Дата на снимке"), clientArea()), 4, 2, 292, 64);
    fileTime_ = place(new QRadioButton(QStringLiteral("Время изменения файла"), source), 10, 18, 272, 17);
    captureDate_ = place(new QRadioButton(QStringLiteral("Дата съёмки из EXIF"), source), 10, 39, 272, 17);
    fileTime_->setChecked(true);

    upright_ = place(new QCheckBox(QStringLiteral("Ставить снимки прямо по EXIF"), clientArea()), 14, 74, 282, 17);
    keepMetadata_ =
        place(new QCheckBox(QStringLiteral("Сохранять EXIF, XMP и ICC-профиль"), clientArea()), 14, 96, 282, 17);
    keepFileTime_ =
        place(new QCheckBox(QStringLiteral("Сохранять время изменения файла"), clientArea()), 14, 118, 282, 17);

    heightOn_ = place(new QCheckBox(QStringLiteral("Высота цифр, % меньшей стороны:"), clientArea()), 14, 142, 222, 17);
    height_ = place(new QSpinBox(clientArea()), 240, 140, 56, 21);
    height_->setRange(1, kMaxStampHeight);
    height_->setEnabled(false);
    connect(heightOn_, &QCheckBox::toggled, height_, &QSpinBox::setEnabled);

    placeLabel(new QLabel(QStringLiteral("Фон под датой:"), clientArea()), 14, 171, 120, 13);
    backing_ = place(new QComboBox(clientArea()), 140, 167, 156, 21);
    // In the order of the stored numbers.
    backing_->addItems(
        {QStringLiteral("Нет"), QStringLiteral("Контур"), QStringLiteral("Тень"), QStringLiteral("Плашка")});

    apply_ = place(makeButton(QStringLiteral("Применить")), 184, 200, 112, 25);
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
    heightOn_->setChecked(s.stampHeight > 0);
    height_->setValue(s.stampHeight > 0 ? s.stampHeight : kSuggestedStampHeight);
    backing_->setCurrentIndex(static_cast<int>(s.backing));
    runModal();
}

void ExtraOptionsDialog::apply() {
    SessionState& s = ws_.session;
    s.dateSource = captureDate_->isChecked() ? DateSource::CaptureDate : DateSource::FileTime;
    s.upright = upright_->isChecked();
    s.keepMetadata = keepMetadata_->isChecked();
    s.keepFileTime = keepFileTime_->isChecked();
    s.stampHeight = heightOn_->isChecked() ? height_->value() : 0;
    s.backing = static_cast<StampBacking>(backing_->currentIndex());
    accept();
    ws_.placement.setLook(lookOf(s));
    reshowCurrentPicture(ws_);
}

}  // namespace vm
