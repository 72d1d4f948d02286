/*
 * Checks how the compression dialog carries the quality between the session, where it is a text,
 * and the scroll bar, where it is a number from 0 to 100. The tests set session.level and, where
 * the dialog must be open, act on it inside whileOpen and compare the results once that returns.
 * Closing without the apply button must leave the level as it was, and pressing it must store the
 * new position.
 */
#include "ui/compression_dialog.h"
#include "tests/ui/option_dialogs_fixture.h"

#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace vm::test {
namespace {

using CompressionDialogTest = OptionDialogsTest;

// The stored 35 is in place before the dialog is built, yet 80 is shown: building the dialog does
// not read the session, opening it does.
TEST_F(CompressionDialogTest, ShowsItsDefaultPositionUntilFirstOpened) {
    ws_.session.level = QStringLiteral("35");
    CompressionDialog dialog(ws_, nullptr);
    EXPECT_EQ(dialog.scrollBar()->value(), 80);
    EXPECT_EQ(dialog.positionText()->text(), QStringLiteral("80 %"));
    EXPECT_EQ(dialog.scrollBar()->minimum(), 0);
    EXPECT_EQ(dialog.scrollBar()->maximum(), 100);
}

// Every opening sets the scroll bar from the stored quality, kept within 0..100.
TEST_F(CompressionDialogTest, EveryOpeningStartsFromTheStoredQuality) {
    struct Case {
        const char* level;
        int position;
    };
    // Values out of range go to the nearer end: -5 shows as 0 and 250 as 100. One dialog serves
    // all cases and each leaves the bar at 50 or 51, so a dialog that read the level just once
    // would fail at the second case.
    const Case cases[] = {{"-5", 0}, {"0", 0}, {"100", 100}, {"80", 80}, {"57", 57}, {"250", 100}};
    CompressionDialog dialog(ws_, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ws_.session.level = QString::fromLatin1(c.level);
        int position = -1;
        QString text;
        whileOpen(
            dialog, [&] { dialog.showModal(); },
            [&] {
                position = dialog.scrollBar()->value();
                text = dialog.positionText()->text();
                // Moved and closed with the close box: nothing is stored.
                dialog.scrollBar()->setValue(position == 50 ? 51 : 50);
            });
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(text, QString::number(c.position) + QStringLiteral(" %"));
        // The limits hold for the bar and not for the stored text: after the first case the level
        // is still "-5".
        EXPECT_EQ(ws_.session.level, QString::fromLatin1(c.level));
    }
}

// The scroll bar moves by 1 for its arrows, clicks beside the thumb and the arrow and page
// keys; Home and End go to the ends. "Применить" stores the position; the stamp is not touched.
TEST_F(CompressionDialogTest, StepsByOneAndApplyStoresThePosition) {
    struct Case {
        const char* name;
        std::function<void(QScrollBar*)> act;
        int position;
    };
    auto key = [](Qt::Key k) { return [k](QScrollBar* bar) { QTest::keyClick(bar, k); }; };
    auto clickAt = [](QStyle::SubControl part) {
        return [part](QScrollBar* bar) {
            // QScrollBar::initStyleOption is protected, so the option is filled by hand. The style
            // needs the range and the position to work out where the thumb and the parts beside it
            // lie.
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = bar->orientation();
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = bar->sliderPosition();
            option.sliderValue = bar->value();
            option.singleStep = bar->singleStep();
            option.pageStep = bar->pageStep();
            const QRect area = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
            QTest::mouseClick(bar, Qt::LeftButton, {}, area.center());
        };
    };
    const Case cases[] = {
        {"Right", key(Qt::Key_Right), 51},
        {"Left", key(Qt::Key_Left), 49},
        {"Down", key(Qt::Key_Down), 51},
        {"Up", key(Qt::Key_Up), 49},
        {"Page Down", key(Qt::Key_PageDown), 51},
        {"Page Up", key(Qt::Key_PageUp), 49},
        {"Home", key(Qt::Key_Home), 0},
        {"End", key(Qt::Key_End), 100},
        {"right arrow button", clickAt(QStyle::SC_ScrollBarAddLine), 51},
        {"left arrow button", clickAt(QStyle::SC_ScrollBarSubLine), 49},
        {"beside the thumb, right", clickAt(QStyle::SC_ScrollBarAddPage), 51},
        {"beside the thumb, left", clickAt(QStyle::SC_ScrollBarSubPage), 49},
    };
    CompressionDialog dialog(ws_, nullptr);
    ws_.session.date = QStringLiteral("1");
    composeStamp();
    const QString stamp = ws_.label.text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, as the case before stored its own position. At 50 the thumb
        // stands midway, with room to click on both sides of it.
        ws_.session.level = QStringLiteral("50");
        QString text;
        whileOpen(
            dialog, [&] { dialog.showModal(); },
            [&] {
                c.act(dialog.scrollBar());
                text = dialog.positionText()->text();
                QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
            });
        EXPECT_EQ(text, QString::number(c.position) + QStringLiteral(" %"));
        // The bare number is stored, "51", where the label reads "51 %".
        EXPECT_EQ(ws_.session.level, QString::number(c.position));
        EXPECT_EQ(ws_.label.text(), stamp);
    }
}

}  // namespace
}  // namespace vm::test
