/*
 * Checks how the format dialog turns the session's date code into a row of its box and back, and
 * that the stamp's text follows the stored code. Each case sets the code, composes the stamp, then
 * runs the dialog modally while a callback reads or operates it. The second group of cases reopens
 * the same dialog object, to show that the stored code and not the box's last state decides what
 * an opening shows.
 */
#include "ui/format_dialog.h"
#include "tests/ui/option_dialogs_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vm::test {
namespace {

using FormatDialogTest = OptionDialogsTest;

// The dialog opens on the format the stamp follows: only the code "0" is date and time, every
// other code, the empty one of a first start included, is the date only. "Применить" stores
// the index of what it shows and recomposes the stamp.
TEST_F(FormatDialogTest, OpensOnTheFormatTheStampShowsAndApplyStoresIt) {
    struct Case {
        const char* date;
        int index;
        const char* shown;
        const char* stored;
    };
    // The codes are compared as text, not as numbers: "00" equals zero but still means the date
    // only. Applying also normalises the code, so "7" opens on row 1 and is stored as "1".
    const Case cases[] = {
        {"", 1, "Дата", "1"},  {"0", 0, "Дата и время", "0"}, {"1", 1, "Дата", "1"},     {"00", 1, "Дата", "1"},
        {"7", 1, "Дата", "1"}, {"-3", 1, "Дата", "1"},        {"слово", 1, "Дата", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        ws_.session.date = QString::fromUtf8(c.date);
        composeStamp();
        const QString stamp = ws_.label.text();
        ASSERT_EQ(stamp, (c.index == 0 ? kDateAndTimeText : kDateText) + QStringLiteral(" Rome"));
        FormatDialog dialog(ws_, nullptr);
        // A combo box without a selection reports -1, so -2 can only mean that the callback did
        // not run.
        int index = -2;
        QString shown;
        QString edited;
        const bool leftOpen = whileOpen(
            dialog, [&] { dialog.runModal(); },
            [&] {
                index = dialog.choiceBox()->currentIndex();
                shown = dialog.choiceBox()->currentText();
                edited = dialog.choiceBox()->lineEdit()->text();
                dialog.applyButton()->click();
            });
        EXPECT_FALSE(leftOpen);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(edited, QString::fromUtf8(c.shown));
        EXPECT_EQ(ws_.session.date, QString::fromUtf8(c.stored));
        // The stored code may have changed, from "7" to "1" for instance, but its meaning has not,
        // so the text stays the same.
        EXPECT_EQ(ws_.label.text(), stamp);
    }
}

TEST_F(FormatDialogTest, OffersTwoEntriesInADropDownOfUpToEightRows) {
    FormatDialog dialog(ws_, nullptr);
    QComboBox* box = dialog.choiceBox();
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("Дата и время"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("Дата"));
    EXPECT_TRUE(box->isEditable());
    // This is the limit on rows shown at once, not the number of entries.
    EXPECT_EQ(box->maxVisibleItems(), 8);
}

// What the user does in the dialog, and what is stored and shown on the stamp afterwards. The
// next opening shows the format stored then, whatever the user left in the box, and follows a
// format changed while the dialog was closed.
TEST_F(FormatDialogTest, StoresTheChoiceOnlyOnApplyAndReopensOnTheStoredFormat) {
    struct Case {
        const char* name;
        const char* date;
        std::function<void(FormatDialog&)> act;
        const char* stored;
        bool withTime;
    };
    auto press = [](Qt::Key key) { return [key](FormatDialog& d) { QTest::keyClick(d.choiceBox(), key); }; };
    // Both actions are captured by value, because the arguments are often temporaries that are
    // gone when the returned function runs.
    auto then = [](const std::function<void(FormatDialog&)>& first, const std::function<void(FormatDialog&)>& second) {
        return [first, second](FormatDialog& d) {
            first(d);
            second(d);
        };
    };
    auto apply = [](FormatDialog& d) { QTest::mouseClick(d.applyButton(), Qt::LeftButton); };
    auto cancel = [](FormatDialog& d) { QTest::mouseClick(d.cancelButton(), Qt::LeftButton); };
    // The popup must be shown before the row is measured, since the list has its layout only then.
    // The rectangle is in the viewport's coordinates, so the click goes to the viewport.
    auto fromList = [](FormatDialog& d) {
        QComboBox* box = d.choiceBox();
        box->showPopup();
        QAbstractItemView* list = box->view();
        const QRect row = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    };
    // Tries typing, both delete keys and cutting; the box is editable, yet none of them may change
    // its text.
    auto typeLetters = [](FormatDialog& d) {
        typeText(d.choiceBox(), QStringLiteral("Дата abc"));
        QTest::keyClicks(d.choiceBox()->lineEdit(), QStringLiteral("xyz"));
        QTest::keyClick(d.choiceBox()->lineEdit(), Qt::Key_Backspace);
        QTest::keyClick(d.choiceBox()->lineEdit(), Qt::Key_Delete);
        QTest::keyClick(d.choiceBox()->lineEdit(), Qt::Key_X, Qt::ControlModifier);
    };
    // Holds for a case that starts from code "0", which opens on row 0.
    auto expectUntouched = [](FormatDialog& d) {
        EXPECT_EQ(d.choiceBox()->currentIndex(), 0);
        EXPECT_EQ(d.choiceBox()->lineEdit()->text(), QStringLiteral("Дата и время"));
    };
    // In the first case the empty code opens on row 1, so one step up reaches row 0 and "0" is
    // stored. The close box case does nothing after its key press and leaves the closing to
    // whileOpen.
    const Case cases[] = {
        {"arrow key up on a first start, Применить", "", then(press(Qt::Key_Up), apply), "0", true},
        {"picked in the drop-down list, Применить", "0", then(fromList, apply), "1", false},
        {"arrow key down, Отменить", "0", then(press(Qt::Key_Down), cancel), "0", true},
        {"arrow key up, close box", "1", press(Qt::Key_Up), "1", false},
        {"typing, then Применить", "0", then(then(typeLetters, expectUntouched), apply), "0", true},
    };
    auto shownAtOpening = [](FormatDialog& dialog) {
        int shown = -2;
        whileOpen(
            dialog, [&] { dialog.runModal(); }, [&] { shown = dialog.choiceBox()->currentIndex(); });
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws_.session.date = QString::fromUtf8(c.date);
        composeStamp();
        FormatDialog dialog(ws_, nullptr);
        whileOpen(
            dialog, [&] { dialog.runModal(); }, [&] { c.act(dialog); });
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(ws_.session.date, QString::fromUtf8(c.stored));
        EXPECT_EQ(ws_.label.text(), (c.withTime ? kDateAndTimeText : kDateText) + QStringLiteral(" Rome"));

        // After the cancelled case the box was left on row 1 while "0" is still stored, so this
        // opening must show row 0 again.
        EXPECT_EQ(shownAtOpening(dialog), c.withTime ? 0 : 1);
        // Switches to the other code behind the closed dialog, so a row remembered from the last
        // opening would be wrong.
        ws_.session.date = c.withTime ? QStringLiteral("1") : QStringLiteral("0");
        EXPECT_EQ(shownAtOpening(dialog), c.withTime ? 1 : 0);
    }
}

}  // namespace
}  // namespace vm::test
