/*
 * Checks the extra options dialog against the session it edits: what an opening shows, what
 * applying stores, what closing discards, and whether the controls fit their window. The tests
 * drive the dialog through whileOpen, which shows it, runs a callback while it is up and reports
 * whether the callback left it open. Options read from the session and from the controls are both
 * turned into a Choice, so that the two sides can be compared directly. The stamp height and
 * backing are followed further, from the controls through the session to the font and look of the
 * label.
 */
#include "ui/extra_options_dialog.h"
#include "stamp/stamp_look.h"
#include "tests/ui/option_dialogs_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace vm::test {
namespace {

// A click on the box or the round of a choice, where a person aims.
inline void clickBox(QAbstractButton* button) {
    // A point near the left edge at half height hits the indicator. The middle of a wide button
    // can lie past its caption, where a check box takes no click.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

using ExtraOptionsDialogTest = OptionDialogsTest;

// The field order matters, because the expected values are written as plain brace lists in this
// order.
struct Choice {
    DateSource dateSource;
    bool upright, keepMetadata, keepFileTime, lossless;
};

Choice choiceOf(const SessionState& s) {
    return {s.dateSource, s.upright, s.keepMetadata, s.keepFileTime, s.lossless};
}

Choice shownBy(const ExtraOptionsDialog& d) {
    // Two unequal flags mean that exactly one of the pair is checked; only then does the capture
    // date button alone tell the source.
    EXPECT_NE(d.fileTimeButton()->isChecked(), d.captureDateButton()->isChecked());
    return {d.captureDateButton()->isChecked() ? DateSource::CaptureDate : DateSource::FileTime,
            d.uprightBox()->isChecked(), d.keepMetadataBox()->isChecked(), d.keepFileTimeBox()->isChecked(),
            d.losslessBox()->isChecked()};
}

// Compared field by field, so that a failure names the option that differs.
void expectSame(const Choice& a, const Choice& b) {
    EXPECT_EQ(a.dateSource, b.dateSource);
    EXPECT_EQ(a.upright, b.upright);
    EXPECT_EQ(a.keepMetadata, b.keepMetadata);
    EXPECT_EQ(a.keepFileTime, b.keepFileTime);
    EXPECT_EQ(a.lossless, b.lossless);
}

TEST_F(ExtraOptionsDialogTest, EveryOptionIsOffByDefault) {
    ExtraOptionsDialog dialog(ws_, nullptr);
    Choice shown{};
    whileOpen(
        dialog, [&] { dialog.showModal(); }, [&] { shown = shownBy(dialog); });
    expectSame(shown, {DateSource::FileTime, false, false, false, false});
    expectSame(choiceOf(ws_.session), {DateSource::FileTime, false, false, false, false});
}

// Each opening shows what the session holds; clicks change nothing until "Применить", and the
// close box throws them away.
TEST_F(ExtraOptionsDialogTest, OpensWithTheSessionAndOnlyApplyStores) {
    // The first five cases turn on one option each, so two options wired to each other's control
    // would show up; the last turns on all five.
    const Choice cases[] = {
        {DateSource::CaptureDate, false, false, false, false}, {DateSource::FileTime, true, false, false, false},
        {DateSource::FileTime, false, true, false, false},     {DateSource::FileTime, false, false, true, false},
        {DateSource::FileTime, false, false, false, true},     {DateSource::CaptureDate, true, true, true, true},
    };
    // One dialog serves all the cases, so each opening has to replace what the previous one left
    // in the controls.
    ExtraOptionsDialog dialog(ws_, nullptr);
    for (const Choice& c : cases) {
        // Packs the case into one number for the failure message: upright adds 8, metadata 4, file
        // time 2 and lossless 1, so upright with lossless would add 9. The date source counts in
        // steps of 16 above them.
        SCOPED_TRACE(static_cast<int>(c.dateSource) * 16 + c.upright * 8 + c.keepMetadata * 4 + c.keepFileTime * 2 +
                     c.lossless);
        ws_.session.dateSource = c.dateSource;
        ws_.session.upright = c.upright;
        ws_.session.keepMetadata = c.keepMetadata;
        ws_.session.keepFileTime = c.keepFileTime;
        ws_.session.lossless = c.lossless;
        Choice shown{};
        whileOpen(
            dialog, [&] { dialog.showModal(); },
            [&] {
                shown = shownBy(dialog);
                // These clicks are never applied. If they survived into the next opening, the
                // second round of clicks would turn each box back to the session's value, and the
                // inverted values expected after applying would not match. With upright on, for
                // example, a leftover off would be clicked on again, while off is expected.
                clickBox(dialog.fileTimeButton());
                clickBox(dialog.uprightBox());
                clickBox(dialog.keepMetadataBox());
                clickBox(dialog.keepFileTimeBox());
                clickBox(dialog.losslessBox());
            });
        expectSame(shown, c);
        expectSame(choiceOf(ws_.session), c);

        const bool leftOpen = whileOpen(
            dialog, [&] { dialog.showModal(); },
            [&] {
                clickBox(dialog.uprightBox());
                clickBox(dialog.keepMetadataBox());
                clickBox(dialog.keepFileTimeBox());
                clickBox(dialog.losslessBox());
                // Clicking the checked button of the pair would change nothing, so the other one
                // is chosen.
                clickBox(c.dateSource == DateSource::FileTime ? dialog.captureDateButton() : dialog.fileTimeButton());
                dialog.applyButton()->click();
            });
        EXPECT_FALSE(leftOpen);
        expectSame(choiceOf(ws_.session),
                   {c.dateSource == DateSource::FileTime ? DateSource::CaptureDate : DateSource::FileTime, !c.upright,
                    !c.keepMetadata, !c.keepFileTime, !c.lossless});
    }
}

// Every caption is drawn whole, within the window, and clear of the control beside it.
TEST_F(ExtraOptionsDialogTest, EveryCaptionFitsItsPlace) {
    ExtraOptionsDialog dialog(ws_, nullptr);
    const QRect client(QPoint(), dialog.clientArea()->size());
    // Direct children only: their geometry is relative to the client area, while that of a deeper
    // widget, such as the editor inside a spin box, is relative to its own parent.
    for (QWidget* control : dialog.clientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(control->metaObject()->className());
        EXPECT_TRUE(client.contains(control->geometry()));
        if (qobject_cast<QCheckBox*>(control) || qobject_cast<QLabel*>(control)) {
            EXPECT_GE(control->width(), control->sizeHint().width()) << "the text is cut";
        }
    }
    QLabel* backingCaption = labelWithText(dialog, QStringLiteral("Фон под датой:"));
    ASSERT_NE(backingCaption, nullptr);
    EXPECT_LT(backingCaption->geometry().right(), dialog.backingChoice()->geometry().left());
    // Measured by the width the caption needs and not by the box's geometry, which may be wider
    // than the text drawn in it.
    EXPECT_LT(dialog.stampHeightBox()->geometry().left() + dialog.stampHeightBox()->sizeHint().width(),
              dialog.stampHeightField()->geometry().left());
}

// The stamp's height and backing open as the session holds them, the height's field only while
// the height is on; "Применить" stores them and the stamp shown takes them at once.
TEST_F(ExtraOptionsDialogTest, StampHeightAndBackingOpenWithTheSessionAndReachTheStamp) {
    const QString large = dir_.filePath(QStringLiteral("large.jpg"));
    writePicture(large, 640, 480);
    ws_.session.currentPicture = large;
    ws_.preview.load(large);
    composeStamp();
    ExtraOptionsDialog dialog(ws_, nullptr);
    QStringList backings;
    // Starts at the value the test rejects, so that the check passes only if the callback has read
    // the field.
    bool fieldOnWhileOff = true;
    whileOpen(
        dialog, [&] { dialog.showModal(); },
        [&] {
            for (int i = 0; i < dialog.backingChoice()->count(); ++i) backings << dialog.backingChoice()->itemText(i);
            EXPECT_FALSE(dialog.stampHeightBox()->isChecked());
            EXPECT_EQ(dialog.backingChoice()->currentIndex(), 0);
            fieldOnWhileOff = dialog.stampHeightField()->isEnabled();
            clickBox(dialog.stampHeightBox());
            EXPECT_TRUE(dialog.stampHeightField()->isEnabled());
            dialog.stampHeightField()->setValue(6);
            // Row 3 is the last of the four backings, the one stored as Box; row 1 is stored as
            // Outline.
            dialog.backingChoice()->setCurrentIndex(3);
            dialog.applyButton()->click();
        });
    EXPECT_EQ(backings, QStringList({QStringLiteral("Нет"), QStringLiteral("Контур"), QStringLiteral("Тень"),
                                     QStringLiteral("Плашка")}));
    EXPECT_FALSE(fieldOnWhileOff);
    EXPECT_EQ(ws_.session.stampHeight, 6);
    EXPECT_EQ(ws_.session.backing, StampBacking::Box);
    EXPECT_EQ(ws_.label.look().heightPercent, 6);
    EXPECT_EQ(ws_.label.look().backing, StampBacking::Box);
    // 0.06 * 480 is 28.8 pixels, and the tolerance of 1.5 leaves room for whole pixel font sizes.
    EXPECT_NEAR(digitHeight(ws_.label.drawnFont().font), 0.06 * 480, 1.5) << "6% of the 640 x 480 picture";

    // Shown again as stored; the close box keeps the session as it is.
    int shownHeight = 0;
    int shownBacking = 0;
    whileOpen(
        dialog, [&] { dialog.showModal(); },
        [&] {
            shownHeight = dialog.stampHeightBox()->isChecked() ? dialog.stampHeightField()->value() : 0;
            shownBacking = dialog.backingChoice()->currentIndex();
            // Both controls are changed here without applying, so the session must still hold 6
            // and Box afterwards.
            clickBox(dialog.stampHeightBox());
            dialog.backingChoice()->setCurrentIndex(1);
        });
    EXPECT_EQ(shownHeight, 6);
    EXPECT_EQ(shownBacking, 3);
    EXPECT_EQ(ws_.session.stampHeight, 6);
    EXPECT_EQ(ws_.session.backing, StampBacking::Box);

    // Off again: the font's own size, with the outline chosen.
    whileOpen(
        dialog, [&] { dialog.showModal(); },
        [&] {
            // The box opens checked because 6 is stored, so one click turns the height off, which
            // the session holds as 0.
            clickBox(dialog.stampHeightBox());
            dialog.backingChoice()->setCurrentIndex(1);
            dialog.applyButton()->click();
        });
    EXPECT_EQ(ws_.session.stampHeight, 0);
    EXPECT_EQ(ws_.session.backing, StampBacking::Outline);
    EXPECT_EQ(ws_.label.drawnFont().font, ws_.label.font().font);
}

// The note on the quality stands under the option it speaks of, above the next one.
TEST_F(ExtraOptionsDialogTest, QualityNoteStandsUnderItsOption) {
    ExtraOptionsDialog dialog(ws_, nullptr);
    QLabel* note = labelWithText(dialog, QStringLiteral("Качество из окна «Сжатие...» тогда не используется."));
    ASSERT_NE(note, nullptr);
    EXPECT_GT(note->y(), dialog.losslessBox()->geometry().bottom());
    EXPECT_LT(note->geometry().bottom(), dialog.stampHeightBox()->y());
}

}  // namespace
}  // namespace vm::test
