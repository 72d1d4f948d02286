#include "ui/extra_options_dialog.h"
#include "tests/ui/option_dialogs_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace vm::test {
namespace {

// A click on the box or the round of a choice, where a person aims.
inline void clickBox(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

using ExtraOptionsDialogTest = OptionDialogsTest;

struct Choice {
    DateSource dateSource;
    bool upright, keepMetadata, keepFileTime, lossless;
};

Choice choiceOf(const SessionState& s) {
    return {s.dateSource, s.upright, s.keepMetadata, s.keepFileTime, s.lossless};
}

Choice shownBy(const ExtraOptionsDialog& d) {
    EXPECT_NE(d.fileTimeButton()->isChecked(), d.captureDateButton()->isChecked());
    return {d.captureDateButton()->isChecked() ? DateSource::CaptureDate : DateSource::FileTime,
            d.uprightBox()->isChecked(), d.keepMetadataBox()->isChecked(), d.keepFileTimeBox()->isChecked(),
            d.losslessBox()->isChecked()};
}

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
    const Choice cases[] = {
        {DateSource::CaptureDate, false, false, false, false}, {DateSource::FileTime, true, false, false, false},
        {DateSource::FileTime, false, true, false, false},     {DateSource::FileTime, false, false, true, false},
        {DateSource::FileTime, false, false, false, true},     {DateSource::CaptureDate, true, true, true, true},
    };
    ExtraOptionsDialog dialog(ws_, nullptr);
    for (const Choice& c : cases) {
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
                clickBox(c.dateSource == DateSource::FileTime ? dialog.captureDateButton() : dialog.fileTimeButton());
                dialog.applyButton()->click();
            });
        EXPECT_FALSE(leftOpen);
        expectSame(choiceOf(ws_.session),
                   {c.dateSource == DateSource::FileTime ? DateSource::CaptureDate : DateSource::FileTime, !c.upright,
                    !c.keepMetadata, !c.keepFileTime, !c.lossless});
    }
}

// Every caption shows whole inside the window, the note under the last option included.
TEST_F(ExtraOptionsDialogTest, EveryTextShowsWhole) {
    ExtraOptionsDialog dialog(ws_, nullptr);
    for (QCheckBox* box :
         {dialog.uprightBox(), dialog.keepMetadataBox(), dialog.keepFileTimeBox(), dialog.losslessBox()}) {
        SCOPED_TRACE(box->text().toStdString());
        EXPECT_GE(box->width(), box->sizeHint().width());
        EXPECT_LE(box->geometry().right(), dialog.clientArea()->width() - 1);
    }
    const QList<QLabel*> labels = dialog.clientArea()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Качество из окна «Сжатие...» тогда не используется."));
    EXPECT_GT(labels[0]->y(), dialog.losslessBox()->geometry().bottom());
    EXPECT_LE(labels[0]->geometry().right(), dialog.clientArea()->width() - 1);
    EXPECT_LT(labels[0]->geometry().bottom(), dialog.applyButton()->y());
}

}  // namespace
}  // namespace vm::test
