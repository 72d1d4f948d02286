/*
 * Checks how typed keys open, highlight and choose menu items, on two levels. MenuTypingTest sends
 * key events to the main window, one table row per test, then compares the drop-down left open,
 * the highlighted bar item and the items chosen. TypedMatchesTest calls typedMatches() and
 * nextMatch() directly on actions of its own. The order of keys in a row matters, because a key
 * goes to the drop-down that an earlier one opened. Latin and Cyrillic letters that look alike are
 * different keys here.
 */
#include "ui/menu_keys.h"
#include "tests/ui/window_fixture.h"

#include <QAction>
#include <vector>

namespace vm::test {
namespace {

// One key: a character typed with Alt held, alone, or a press and release of Alt by itself.
struct Key {
    enum Kind { WithAlt, Alone, AltTap } kind;
    QChar character;
};
Key alt(char16_t c) {
    return {Key::WithAlt, QChar(c)};
}
Key plain(char16_t c) {
    return {Key::Alone, QChar(c)};
}
// press() sends only the Alt key for an AltTap, so the character is left null.
const Key kAltTap{Key::AltTap, {}};

// All three results are compared, so "" demands that nothing is open, highlighted or chosen.
// barItem must be "" whenever openMenu is not, as the bar is not looked at while a drop-down is
// open.
struct TypingCase {
    const char* name;
    std::vector<Key> keys;
    const char* openMenu;    // the drop-down left open, "" for none
    const char* barItem;     // with no drop-down open: the highlighted bar item, "" for none
    const char* chosenItem;  // the item chosen, "" for none
};

class MenuTypingTest : public WindowFixture, public ::testing::WithParamInterface<TypingCase> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Every item of every menu is watched, so an unexpected choice shows up too. The '&' is
        // removed from a copy of the text; the item keeps its own.
        for (QAction* title : bar()->actions())
            for (QAction* item : title->menu()->actions())
                QObject::connect(item, &QAction::triggered, window_.get(),
                                 [this, item] { chosen_ << item->text().remove(u'&'); });
    }

    // Where the keyboard is: the open drop-down, or else the focus widget of the window.
    QWidget* keyboard() const {
        // An open drop-down takes the keys without becoming the window's focus widget, so it is
        // looked for first.
        if (QWidget* popup = QApplication::activePopupWidget()) return popup;
        QWidget* focus = window_->focusWidget();
        return focus ? focus : window_.get();
    }

    void press(const Key& key) {
        // The key code of a letter is that of its capital, so ф (U+0444) and Ф (U+0424) both give
        // 0x424; text keeps the case as typed.
        const Qt::Key code = Qt::Key(key.character.toUpper().unicode());
        const QString text(key.character);
        switch (key.kind) {
            case Key::AltTap:
                QTest::keyPress(keyboard(), Qt::Key_Alt, Qt::AltModifier);
                QTest::keyRelease(keyboard(), Qt::Key_Alt, Qt::AltModifier);
                break;
            case Key::WithAlt:
                QTest::keyPress(keyboard(), Qt::Key_Alt, Qt::AltModifier);
                QTest::sendKeyEvent(QTest::Click, keyboard(), code, text, Qt::AltModifier);
                // keyboard() is asked again for each event: the letter may have opened a
                // drop-down, and the release of Alt then goes there.
                QTest::keyRelease(keyboard(), Qt::Key_Alt, Qt::AltModifier);
                break;
            case Key::Alone:
                QTest::sendKeyEvent(QTest::Click, keyboard(), code, text, Qt::NoModifier);
                break;
        }
        // Lets queued events run, so the next key or check finds the menus as this key left them.
        QCoreApplication::processEvents();
    }

    QStringList chosen_;
};

TEST_P(MenuTypingTest, KeysOpenHighlightOrChooseAsTheRulesSay) {
    const TypingCase& c = GetParam();
    for (const Key& key : c.keys) press(key);

    QMenu* open = openMenu();
    EXPECT_EQ(open ? open->title() : QString(), QString::fromUtf8(c.openMenu));
    const QAction* highlighted = open ? nullptr : bar()->activeAction();
    EXPECT_EQ(highlighted ? highlighted->text() : QString(), QString::fromUtf8(c.barItem));
    // Joined with '|', so a second item, or the same one chosen twice, fails the comparison.
    EXPECT_EQ(chosen_.join(u'|'), QString::fromUtf8(c.chosenItem));
}

// In the bar, с matches both "Список" and "Справка", so it only highlights, and repeated presses
// go from the first to the second and back. A letter with a single match opens or chooses at once.
// The save-as caption begins with a Latin C, which is why Cyrillic С finds nothing in "Файл".
const TypingCase kTypingCases[] = {
    {"AltWithCyrillicEfOpensFile", {alt(u'ф')}, "Файл", "", ""},
    {"AltWithCyrillicEnOpensSettings", {alt(u'Н')}, "Настройки", "", ""},
    {"AltWithEsOnlyHighlightsList", {alt(u'с')}, "", "Список", ""},
    {"EsAgainMovesToHelp", {alt(u'с'), plain(u'С')}, "", "Справка", ""},
    {"EsAThirdTimeComesBackToList", {alt(u'с'), plain(u'с'), plain(u'с')}, "", "Список", ""},
    {"AltAloneThenDeOpensAdd", {kAltTap, plain(u'д')}, "Добавить", "", ""},
    {"AltWithAKeyOfNoMenuDoesNothing", {alt(u'q')}, "", "", ""},
    {"LatinCInFileChoosesSaveAs", {alt(u'ф'), plain(u'c')}, "", "", "Cохранить как..."},
    {"CapitalLatinCInFileChoosesSaveAs", {alt(u'ф'), plain(u'C')}, "", "", "Cохранить как..."},
    {"CyrillicEsInFileMatchesNothing", {alt(u'ф'), plain(u'С')}, "Файл", "", ""},
    {"CyrillicVeInFileChoosesOutputFolder", {alt(u'ф'), plain(u'В')}, "", "", "Выбрать папку для сохранения картинок"},
    {"ShaInSettingsChoosesFont", {alt(u'н'), plain(u'ш')}, "", "", "Шрифт"},
    {"AKeyOfNoItemLeavesTheDropDownOpen", {alt(u'д'), plain(u'ж')}, "Добавить", "", ""},
};

// The name becomes part of the test's name, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Menus, MenuTypingTest, ::testing::ValuesIn(kTypingCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Several matches inside one drop-down do not occur in the program's menus, so the rules
// themselves are checked on captions made for it.
class TypedMatchesTest : public ::testing::Test {
protected:
    // owner_ deletes the actions; items_ only points to them, in the order they were made, which
    // is the order the matches are expected in.
    QAction* item(const char* caption) {
        auto* action = new QAction(QString::fromUtf8(caption), &owner_);
        items_ << action;
        return action;
    }
    QList<QAction*> matches(char16_t typed) const { return typedMatches(items_, QChar(typed)); }

    QObject owner_;
    QList<QAction*> items_;
};

TEST_F(TypedMatchesTest, AnAccessKeyWinsOverCaptionsAndKeepsItsItemOutOfThem) {
    QAction* saveAs = item("&Cохранить как...");
    QAction* saveList = item("Сохранить список");
    EXPECT_EQ(matches(u'c'), QList<QAction*>{saveAs});    // Latin: the access key
    EXPECT_EQ(matches(u'С'), QList<QAction*>{saveList});  // Cyrillic: the caption
    QAction* open = item("&Open");
    item("Other");
    // "Other" begins with O as well, but a match by access key leaves caption matches out.
    EXPECT_EQ(matches(u'O'), QList<QAction*>{open});
}

TEST_F(TypedMatchesTest, OnlyLatinLettersAndDigitsAreAccessKeys) {
    // The '&' before a Cyrillic letter makes no access key; ф finds the item by the first letter
    // of its caption, whatever the case.
    QAction* file = item("&Файл");
    QAction* one = item("&1 Один");
    EXPECT_EQ(matches(u'ф'), QList<QAction*>{file});
    EXPECT_EQ(matches(u'1'), QList<QAction*>{one});
    // "&1 Один" is found by its digit, not by the first letter of the word after it.
    EXPECT_TRUE(matches(u'о').isEmpty());
}

TEST_F(TypedMatchesTest, SeveralMatchesAreVisitedInTurnFromTheHighlightedOne) {
    QAction* list = item("Список");
    QAction* file = item("Файл");
    QAction* help = item("Справка");
    const QList<QAction*> found = matches(u'с');
    ASSERT_EQ(found, (QList<QAction*>{list, help}));
    EXPECT_EQ(nextMatch(found, nullptr), list);
    // file stands between the two but is no match itself, so the turn starts at the first match,
    // not at the next one down.
    EXPECT_EQ(nextMatch(found, file), list);
    EXPECT_EQ(nextMatch(found, list), help);
    // After the last match the turn wraps round to the first.
    EXPECT_EQ(nextMatch(found, help), list);
}

}  // namespace
}  // namespace vm::test
