/*
 * Checks the commands that remove the selected entries and clear the whole list. Both refuse an
 * empty list with a message and ask before they act; removal also needs the current entry to be
 * selected. Answers come from dialogs_.answers, and with none queued the question counts as
 * answered Yes, so tests that leave it empty go through with the removal. After a removal the
 * list, the preview, the session's picture and the stamp must agree on the entry now shown, or be
 * emptied when none is left.
 */
#include "list/list_commands.h"
#include "tests/list/workspace_fixture.h"

namespace vm::test {
namespace {

const QString kListEmpty = QStringLiteral("warn: Ошибка.Список пуст!");
const QString kChoose = QStringLiteral("warn: Выберите картинки из списка!");
const QString kAskRemove = QStringLiteral("ask: Вы уверены, что хотите удалить выбраные картинки?");
const QString kAskClear = QStringLiteral("ask: Вы уверены, что хотите очистить весь список?");

// Four pictures of different widths, so the preview tells which one it shows.
class RemoveTest : public WorkspaceTest {
protected:
    RemoveTest() {
        // The widths are 10, 20, 30 and 40, so a preview width names its picture: 30 is paths_[2].
        for (int i = 0; i < 4; ++i) paths_ << picture(QStringLiteral("%1.jpg").arg(QChar(u'a' + i)), 10 * (i + 1), 20);
        // Not a path of any entry, so a refused command that still touched the session would be
        // noticed.
        ws_.session.currentPicture = QStringLiteral("as shown before");
        ws_.label.setText(QStringLiteral("stamp"));
        ws_.label.setLabelLeft(17);
        ws_.preview.load(paths_[0]);
    }

    // Builds an expected list from positions in paths_, for example {0, 2} gives a.jpg and c.jpg.
    QStringList entries(std::initializer_list<int> indexes) const {
        QStringList result;
        for (int i : indexes) result << paths_[i];
        return result;
    }

    // Compares with the values set in the constructor, so it holds just for tests that have not
    // changed the label or the session since.
    void expectStampUntouched() {
        EXPECT_EQ(ws_.session.currentPicture, QStringLiteral("as shown before"));
        EXPECT_EQ(ws_.label.text(), QStringLiteral("stamp"));
        EXPECT_TRUE(ws_.label.isVisible());
        EXPECT_EQ(ws_.label.labelLeft(), 17);
    }

    QStringList paths_;
};

TEST_F(RemoveTest, RefusesWithAMessageAndRemovesNothing) {
    struct Case {
        const char* what;
        int count;
        int current;
        std::initializer_list<int> selected;
        std::deque<bool> answers;
        QStringList shown;
    };
    // In the second and third cases entries are selected, but the current one is not among them or
    // there is none, so the command stops before it asks. In the last case it asks and is told No.
    const Case cases[] = {
        {"empty list", 0, -1, {}, {}, {kListEmpty}},
        {"current entry unselected, others selected", 4, 1, {0, 2, 3}, {}, {kChoose}},
        {"no current entry", 4, -1, {0, 1}, {}, {kChoose}},
        {"answered No", 4, 1, {1, 2}, {false}, {kAskRemove}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList entries = paths_.mid(0, c.count);
        setList(entries, c.current, c.selected);
        dialogs_.shown.clear();
        dialogs_.answers = c.answers;

        removeSelected(ws_);

        EXPECT_EQ(dialogs_.shown, c.shown);
        EXPECT_EQ(ws_.list.entries(), entries);
        // A refusal must keep the selection too, so that the user can correct it and try again.
        for (int i : c.selected) EXPECT_TRUE(ws_.list.isSelected(i)) << i;
        // Still the 10 wide picture loaded in the constructor.
        EXPECT_EQ(ws_.preview.size(), QSize(10, 20));
        expectStampUntouched();
    }
}

TEST_F(RemoveTest, LastEntryEmptiesPreviewHidesStampAndForgetsThePicture) {
    setList(entries({2}), 0, {0});

    removeSelected(ws_);

    EXPECT_EQ(dialogs_.shown, QStringList{kAskRemove});
    EXPECT_EQ(ws_.list.count(), 0);
    EXPECT_TRUE(ws_.preview.picture().isNull());
    EXPECT_FALSE(ws_.label.isVisible());
    EXPECT_TRUE(ws_.session.currentPicture.isEmpty());
    // The stamp is hidden but keeps its text, unlike after clearList, which empties the text and
    // leaves the visibility alone.
    EXPECT_EQ(ws_.label.text(), QStringLiteral("stamp"));
}

// After the removal the list moves its focus mark by its own rule; the command then steps one
// entry further, or stays on the last entry, and shows that entry with its own stamp.
TEST_F(RemoveTest, SeveralEntriesRemoveTheSelectedAndShowTheEntryAfterTheCurrentOne) {
    struct Case {
        const char* what;
        int current;
        std::initializer_list<int> selected;
        QStringList remaining;
        int newCurrent;
        int previewWidth;
    };
    // In the case "the first entries" c.jpg and d.jpg remain and index 1 is d.jpg, hence 40: the
    // entry directly after the removed ones is passed over. In "no entry after the current one"
    // the last of the three left is c.jpg, hence 30.
    const Case cases[] = {
        {"current in the middle with another below", 1, {1, 3}, entries({0, 2}), 1, 30},
        {"two neighbours", 2, {1, 2}, entries({0, 3}), 1, 40},
        {"no entry after the current one", 3, {3}, entries({0, 1, 2}), 2, 30},
        {"the first entries", 0, {0, 1}, entries({2, 3}), 1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from width 10, which no case expects, so a preview that was not reloaded fails.
        ws_.preview.load(paths_[0]);
        setList(paths_, c.current, c.selected);
        dialogs_.shown.clear();

        removeSelected(ws_);

        EXPECT_EQ(dialogs_.shown, QStringList{kAskRemove});
        EXPECT_EQ(ws_.list.entries(), c.remaining);
        EXPECT_EQ(ws_.list.current(), c.newCurrent);
        EXPECT_EQ(ws_.preview.picture().width(), c.previewWidth);
        // The stamp is the shown picture's, not the removed one's.
        EXPECT_EQ(ws_.session.currentPicture, c.remaining[c.newCurrent]);
        EXPECT_EQ(ws_.label.text(), QStringLiteral("04.03.2021 "));
    }
}

TEST_F(RemoveTest, UnreadablePictureAfterTheRemovalLeavesThePreviewEmpty) {
    const QString damaged = pathOf(QStringLiteral("damaged.jpg"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    // With the middle entry gone the damaged file is at index 1 and becomes the one to show.
    setList({paths_[0], paths_[1], damaged}, 1, {1});

    // The load failure does not come out as an exception here, unlike in addPicture; the removal
    // stands.
    removeSelected(ws_);

    EXPECT_EQ(ws_.list.entries(), QStringList({paths_[0], damaged}));
    EXPECT_EQ(ws_.list.current(), 1);
    // The preview held paths_[0] before, so it must be emptied and not left with a picture that is
    // not the current entry.
    EXPECT_TRUE(ws_.preview.picture().isNull());
    EXPECT_EQ(ws_.session.currentPicture, damaged);
}

TEST_F(RemoveTest, ClearListAsksAndEmptiesEverythingButTheStampsVisibility) {
    // The fixture's list is empty at this point, so a message appears and no question.
    clearList(ws_);
    EXPECT_EQ(dialogs_.shown, QStringList{kListEmpty});

    setList(paths_, 2, {1});
    dialogs_.shown.clear();
    dialogs_.answers = {false};
    clearList(ws_);
    EXPECT_EQ(dialogs_.shown, QStringList{kAskClear});
    EXPECT_EQ(ws_.list.entries(), paths_);
    expectStampUntouched();

    // Run with the stamp shown and hidden, because a command that set the visibility itself would
    // pass one of the two.
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "stamp visible" : "stamp hidden");
        setList(paths_, 2, {1});
        ws_.preview.load(paths_[2]);
        ws_.session.currentPicture = paths_[2];
        // The first round's clearList emptied the text, so it is filled again to show that the
        // second round empties it too.
        ws_.label.setText(QStringLiteral("stamp"));
        ws_.label.setVisible(visible);
        dialogs_.shown.clear();

        clearList(ws_);

        EXPECT_EQ(dialogs_.shown, QStringList{kAskClear});
        EXPECT_EQ(ws_.list.count(), 0);
        EXPECT_EQ(ws_.list.current(), -1);
        EXPECT_TRUE(ws_.preview.picture().isNull());
        EXPECT_TRUE(ws_.session.currentPicture.isEmpty());
        EXPECT_TRUE(ws_.label.text().isEmpty());
        EXPECT_EQ(ws_.label.isVisible(), visible);
    }
}

}  // namespace
}  // namespace vm::test
