#include "list/list_commands.h"
#include "tests/list/workspace_fixture.h"

namespace vm::testing {
namespace {

const QString kListEmpty = QStringLiteral("warn: Ошибка.Список пуст!");
const QString kChoose = QStringLiteral("warn: Выберите картинки из списка!");
const QString kAskRemove = QStringLiteral("ask: Вы уверены, что хотите удалить выбраные картинки?");
const QString kAskClear = QStringLiteral("ask: Вы уверены, что хотите очистить весь список?");

// Four pictures of different widths, so the preview tells which one it shows.
class RemoveTest : public WorkspaceTest {
protected:
    RemoveTest() {
        for (int i = 0; i < 4; ++i)
            paths << Picture(QStringLiteral("%1.jpg").arg(QChar(u'a' + i)), 10 * (i + 1), 20);
        ws.session.CurrentPicture = QStringLiteral("as shown before");
        ws.label.setText(QStringLiteral("stamp"));
        ws.label.setLabelLeft(17);
        ws.preview.load(paths[0]);
    }

    QStringList Entries(std::initializer_list<int> indexes) const {
        QStringList result;
        for (int i : indexes) result << paths[i];
        return result;
    }

    void ExpectStampUntouched() {
        EXPECT_EQ(ws.session.CurrentPicture, QStringLiteral("as shown before"));
        EXPECT_EQ(ws.label.text(), QStringLiteral("stamp"));
        EXPECT_TRUE(ws.label.isVisible());
        EXPECT_EQ(ws.label.LabelLeft(), 17);
    }

    QStringList paths;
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
    const Case cases[] = {
        {"empty list", 0, -1, {}, {}, {kListEmpty}},
        {"current entry unselected, others selected", 4, 1, {0, 2, 3}, {}, {kChoose}},
        {"no current entry", 4, -1, {0, 1}, {}, {kChoose}},
        {"answered No", 4, 1, {1, 2}, {false}, {kAskRemove}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList entries = paths.mid(0, c.count);
        SetList(entries, c.current, c.selected);
        dialogs.shown.clear();
        dialogs.answers = c.answers;

        RemoveSelected(ws);

        EXPECT_EQ(dialogs.shown, c.shown);
        EXPECT_EQ(ws.list.entries(), entries);
        for (int i : c.selected) EXPECT_TRUE(ws.list.isSelected(i)) << i;
        EXPECT_EQ(ws.preview.size(), QSize(10, 20));
        ExpectStampUntouched();
    }
}

TEST_F(RemoveTest, LastEntryEmptiesPreviewHidesStampAndForgetsThePicture) {
    SetList(Entries({2}), 0, {0});

    RemoveSelected(ws);

    EXPECT_EQ(dialogs.shown, QStringList{kAskRemove});
    EXPECT_EQ(ws.list.count(), 0);
    EXPECT_TRUE(ws.preview.picture().isNull());
    EXPECT_FALSE(ws.label.isVisible());
    EXPECT_TRUE(ws.session.CurrentPicture.isEmpty());
    EXPECT_EQ(ws.label.text(), QStringLiteral("stamp"));
}

// After the removal the list moves its focus mark by its own rule; the command then steps one
// entry further and shows only the picture there.
TEST_F(RemoveTest, SeveralEntriesRemoveTheSelectedAndLoadTheEntryAfterTheCurrentOne) {
    struct Case {
        const char* what;
        int current;
        std::initializer_list<int> selected;
        QStringList remaining;
        int newCurrent;
        int previewWidth;  // 0: the preview stays empty
    };
    const Case cases[] = {
        {"current in the middle with another below", 1, {1, 3}, Entries({0, 2}), 1, 30},
        {"two neighbours", 2, {1, 2}, Entries({0, 3}), 1, 40},
        {"no entry after the current one", 3, {3}, Entries({0, 1, 2}), 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws.preview.load(paths[0]);
        SetList(paths, c.current, c.selected);
        dialogs.shown.clear();

        RemoveSelected(ws);

        EXPECT_EQ(dialogs.shown, QStringList{kAskRemove});
        EXPECT_EQ(ws.list.entries(), c.remaining);
        EXPECT_EQ(ws.list.current(), c.newCurrent);
        if (c.previewWidth == 0) {
            EXPECT_TRUE(ws.preview.picture().isNull());
        } else {
            EXPECT_EQ(ws.preview.picture().width(), c.previewWidth);
        }
        ExpectStampUntouched();
    }
}

TEST_F(RemoveTest, UnreadablePictureAfterTheRemovalLeavesThePreviewEmpty) {
    const QString damaged = PathOf(QStringLiteral("damaged.jpg"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    SetList({paths[0], paths[1], damaged}, 1, {1});

    RemoveSelected(ws);

    EXPECT_EQ(ws.list.entries(), QStringList({paths[0], damaged}));
    EXPECT_EQ(ws.list.current(), 1);
    EXPECT_TRUE(ws.preview.picture().isNull());
    ExpectStampUntouched();
}

TEST_F(RemoveTest, ClearListAsksAndEmptiesEverythingButTheStampsVisibility) {
    ClearList(ws);
    EXPECT_EQ(dialogs.shown, QStringList{kListEmpty});

    SetList(paths, 2, {1});
    dialogs.shown.clear();
    dialogs.answers = {false};
    ClearList(ws);
    EXPECT_EQ(dialogs.shown, QStringList{kAskClear});
    EXPECT_EQ(ws.list.entries(), paths);
    ExpectStampUntouched();

    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "stamp visible" : "stamp hidden");
        SetList(paths, 2, {1});
        ws.preview.load(paths[2]);
        ws.session.CurrentPicture = paths[2];
        ws.session.BatchIndex = 7;
        ws.label.setText(QStringLiteral("stamp"));
        ws.label.setVisible(visible);
        dialogs.shown.clear();

        ClearList(ws);

        EXPECT_EQ(dialogs.shown, QStringList{kAskClear});
        EXPECT_EQ(ws.list.count(), 0);
        EXPECT_EQ(ws.list.current(), -1);
        EXPECT_TRUE(ws.preview.picture().isNull());
        EXPECT_TRUE(ws.session.CurrentPicture.isEmpty());
        EXPECT_TRUE(ws.label.text().isEmpty());
        EXPECT_EQ(ws.label.isVisible(), visible);
        EXPECT_EQ(ws.session.BatchIndex, 7);
    }
}

}  // namespace
}  // namespace vm::testing
