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

// The box takes its choice from the format stored when the dialog is made; "Применить" stores
// the index of what it shows and recomposes the stamp.
TEST_F(FormatDialogTest, TakesItsChoiceFromTheRestoredFormatAndApplyStoresIt) {
    struct Case {
        const char* date;
        int index;
        const char* shown;
        const char* stored;
        QString stampBefore;
        QString stampAfter;
    };
    const QString dateOnly = kDateText + QStringLiteral(" Rome");
    const QString dateAndTime = kDateAndTimeText + QStringLiteral(" Rome");
    const Case cases[] = {
        // No format stored yet: the box shows date and time while the stamp shows the date only.
        {"", 0, "Дата и время", "0", dateOnly, dateAndTime},
        {"0", 0, "Дата и время", "0", dateAndTime, dateAndTime},
        {"1", 1, "Дата", "1", dateOnly, dateOnly},
        {" 1", 1, "Дата", "1", dateOnly, dateOnly},
        // A number that is no entry, or no number at all: nothing is selected, and "Применить"
        // stores -1, which means the date only.
        {"7", -1, "", "-1", dateOnly, dateOnly},
        {"-3", -1, "", "-1", dateOnly, dateOnly},
        {"слово", -1, "", "-1", dateOnly, dateOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        ws_.session.date = QString::fromUtf8(c.date);
        composeStamp();
        ASSERT_EQ(ws_.label.text(), c.stampBefore);
        FormatDialog dialog(ws_, nullptr);
        EXPECT_EQ(dialog.choiceBox()->currentIndex(), c.index);
        EXPECT_EQ(dialog.choiceBox()->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(dialog.choiceBox()->lineEdit()->text(), QString::fromUtf8(c.shown));

        const bool leftOpen = whileOpen(
            dialog, [&] { dialog.runModal(); }, [&] { dialog.applyButton()->click(); });
        EXPECT_FALSE(leftOpen);
        EXPECT_EQ(ws_.session.date, QString::fromUtf8(c.stored));
        EXPECT_EQ(ws_.label.text(), c.stampAfter);
    }
}

TEST_F(FormatDialogTest, OffersTwoEntriesInADropDownOfUpToEightRows) {
    FormatDialog dialog(ws_, nullptr);
    QComboBox* box = dialog.choiceBox();
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("Дата и время"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("Дата"));
    EXPECT_TRUE(box->isEditable());
    EXPECT_EQ(box->maxVisibleItems(), 8);
}

// What the user does in the dialog, and what is stored, shown on the stamp and shown at the
// next opening afterwards. The dialog keeps the user's last choice, applied or not.
TEST_F(FormatDialogTest, KeepsTheUsersChoiceButStoresItOnlyOnApply) {
    struct Case {
        const char* name;
        const char* date;
        std::function<void(FormatDialog&)> act;
        const char* stored;
        bool withTime;
        int nextOpening;
    };
    auto press = [](Qt::Key key) { return [key](FormatDialog& d) { QTest::keyClick(d.choiceBox(), key); }; };
    auto then = [](std::function<void(FormatDialog&)> first, std::function<void(FormatDialog&)> second) {
        return [first, second](FormatDialog& d) {
            first(d);
            second(d);
        };
    };
    auto apply = [](FormatDialog& d) { QTest::mouseClick(d.applyButton(), Qt::LeftButton); };
    auto cancel = [](FormatDialog& d) { QTest::mouseClick(d.cancelButton(), Qt::LeftButton); };
    auto fromList = [](FormatDialog& d) {
        QComboBox* box = d.choiceBox();
        box->showPopup();
        QAbstractItemView* list = box->view();
        const QRect row = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    };
    auto typeLetters = [](FormatDialog& d) {
        typeText(d.choiceBox(), QStringLiteral("Дата abc"));
        QTest::keyClicks(d.choiceBox()->lineEdit(), QStringLiteral("xyz"));
        QTest::keyClick(d.choiceBox()->lineEdit(), Qt::Key_Backspace);
        QTest::keyClick(d.choiceBox()->lineEdit(), Qt::Key_Delete);
        QTest::keyClick(d.choiceBox()->lineEdit(), Qt::Key_X, Qt::ControlModifier);
    };
    auto expectUntouched = [](FormatDialog& d) {
        EXPECT_EQ(d.choiceBox()->currentIndex(), 0);
        EXPECT_EQ(d.choiceBox()->lineEdit()->text(), QStringLiteral("Дата и время"));
    };
    const Case cases[] = {
        {"arrow key down, Применить", "", then(press(Qt::Key_Down), apply), "1", false, 1},
        {"picked in the drop-down list, Применить", "0", then(fromList, apply), "1", false, 1},
        {"arrow key down, Отменить", "0", then(press(Qt::Key_Down), cancel), "0", true, 1},
        {"arrow key up, close box", "1", press(Qt::Key_Up), "1", false, 0},
        {"typing, then Применить", "0", then(then(typeLetters, expectUntouched), apply), "0", true, 0},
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

        // The next opening shows what the user left, without reading the format again.
        ws_.session.date = QStringLiteral("1");
        int shown = -2;
        whileOpen(
            dialog, [&] { dialog.runModal(); }, [&] { shown = dialog.choiceBox()->currentIndex(); });
        EXPECT_EQ(shown, c.nextOpening);
    }
}

}  // namespace
}  // namespace vm::test
