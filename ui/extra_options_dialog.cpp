/*
 * Edits the session's date source, stamp height, backing and output options as one set. The
 * constructor builds the controls, showModal fills them from the session, and apply copies them
 * back, closes the dialog and brings the stamp's look and the current picture up to date. Until
 * apply runs, changes exist only in the controls, so a dismissed dialog leaves the session alone.
 * The height control pair stands for one stored number, where 0 means the option is off.
 */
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
    : FixedDialog(parent, Kind::ToolWindow, QStringLiteral("Дополнительно..."), {360, 276}, 5), ws_(ws) {
    const QFont tahoma = designFont(QStringLiteral("Tahoma"), 8);

    auto* source = place(new QGroupBox(QStringLiteral("Дата на снимке"), clientArea()), 4, 2, 352, 64);
    fileTime_ = place(new QRadioButton(QStringLiteral("Время изменения файла"), source), 10, 18, 272, 17);
    captureDate_ = place(new QRadioButton(QStringLiteral("Дата съёмки из EXIF"), source), 10, 39, 272, 17);
    // The two radio buttons share the group box as parent, which makes them exclusive: checking
    // one clears the other.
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

    heightOn_ = place(new QCheckBox(QStringLiteral("Высота цифр, % меньшей стороны:"), clientArea()), 14, 186, 222, 17);
    height_ = place(new QSpinBox(clientArea()), 300, 184, 56, 21);
    height_->setRange(1, kMaxStampHeight);
    // Matches the unchecked box above. The toggled signal comes only on a change, so without this
    // line the field would start out enabled beside a cleared box.
    height_->setEnabled(false);
    connect(heightOn_, &QCheckBox::toggled, height_, &QSpinBox::setEnabled);

    placeLabel(new QLabel(QStringLiteral("Фон под датой:"), clientArea()), 14, 215, 120, 13);
    backing_ = place(new QComboBox(clientArea()), 140, 211, 216, 21);
    // In the order of the stored numbers.
    backing_->addItems(
        {QStringLiteral("Нет"), QStringLiteral("Контур"), QStringLiteral("Тень"), QStringLiteral("Плашка")});

    apply_ = place(makeButton(QStringLiteral("Применить")), 244, 244, 112, 25);
    apply_->setFont(tahoma);
    apply_->setCursor(Qt::PointingHandCursor);
    connect(apply_, &QPushButton::clicked, this, &ExtraOptionsDialog::apply);
}

// Sets every editable control anew, which discards edits left from a dismissed opening. Checking
// the height box here also enables or disables its field through the toggled connection.
void ExtraOptionsDialog::showModal() {
    const SessionState& s = ws_.session;
    (s.dateSource == DateSource::CaptureDate ? captureDate_ : fileTime_)->setChecked(true);
    upright_->setChecked(s.upright);
    keepMetadata_->setChecked(s.keepMetadata);
    keepFileTime_->setChecked(s.keepFileTime);
    heightOn_->setChecked(s.stampHeight > 0);
    // A stored 0 shows the suggested 4 in the disabled field, ready for when the box is ticked. A
    // height above kMaxStampHeight is cut to it by the spin box, and apply would then store the
    // cut value.
    height_->setValue(s.stampHeight > 0 ? s.stampHeight : kSuggestedStampHeight);
    // The list index doubles as the StampBacking number, here and in apply, so a new backing needs
    // its entry at the matching position.
    backing_->setCurrentIndex(static_cast<int>(s.backing));
    lossless_->setChecked(s.lossless);
    runModal();
}

void ExtraOptionsDialog::apply() {
    SessionState& s = ws_.session;
    s.dateSource = captureDate_->isChecked() ? DateSource::CaptureDate : DateSource::FileTime;
    s.upright = upright_->isChecked();
    s.keepMetadata = keepMetadata_->isChecked();
    s.keepFileTime = keepFileTime_->isChecked();
    // Clearing the box stores 0 whatever the field says, so a height of 7 is forgotten and the
    // next opening suggests 4 again.
    s.stampHeight = heightOn_->isChecked() ? height_->value() : 0;
    s.backing = static_cast<StampBacking>(backing_->currentIndex());
    s.lossless = lossless_->isChecked();
    accept();
    // lookOf reads the session, so this has to follow the assignments above; the picture is shown
    // again only once the new look is in place.
    ws_.placement.setLook(lookOf(s));
    reshowCurrentPicture(ws_);
}

}  // namespace vm
