/*
 * Checks the command that adds a folder's pictures to the list. Each test puts a folder in
 * dialogs_.folders, runs addFolder and reads the outcome from the list, the session, the preview
 * and the log of shown dialogs. An empty queue stands for a cancelled dialog. The fixture starts
 * with the second of two entries current and in view, so the command's move to the first entry can
 * be seen.
 */
#include "list/list_commands.h"
#include "tests/list/workspace_fixture.h"

namespace vm::test {
namespace {

const QString kPrompt = QStringLiteral("folder: Выберите папку для добавления");

class AddFolderTest : public WorkspaceTest {
protected:
    AddFolderTest() {
        first_ = picture(QStringLiteral("first.jpg"), 120, 90, Qt::red);
        second_ = picture(QStringLiteral("second.jpg"), 60, 40, Qt::green);
        // The two pictures differ in size, 120x90 against 60x40, so expectFirstEntryShown fails if
        // the command leaves the second one in view.
        setList({first_, second_}, 1);
        ws_.preview.load(second_);
        ws_.session.currentPicture = second_;
        // No test folder has this path, so a changed dirAdded shows that the command stored the
        // chosen folder.
        ws_.session.dirAdded = QStringLiteral("/earlier/");
    }

    // a.jpg, B.JPG, .x.jpg, c.jpeg and a folder d.jpg holding a picture of its own.
    QString folderOfFiveNames() {
        QString folder = makeFolder(QStringLiteral("pictures"));
        // Only a.jpg and B.JPG of these are expected in the list: case is ignored, while the dot
        // file and the .jpeg ending are left out.
        for (const char* name : {"a.jpg", "B.JPG", ".x.jpg", "c.jpeg"})
            writePicture(folder + u'/' + QLatin1String(name), 16, 16);
        // A folder whose name matches is listed like a file, but inner.jpg must not appear, since
        // the search does not go down into it.
        makeFolder(QStringLiteral("pictures/d.jpg"));
        writePicture(folder + QStringLiteral("/d.jpg/inner.jpg"), 16, 16);
        return folder;
    }

    void expectFirstEntryShown() {
        EXPECT_EQ(ws_.list.current(), 0);
        EXPECT_EQ(ws_.session.currentPicture, first_);
        EXPECT_EQ(ws_.lastListPath, first_);
        EXPECT_EQ(ws_.preview.size(), QSize(120, 90));
    }

    QString first_;
    QString second_;
};

TEST_F(AddFolderTest, AppendsTheJpgNamesOfTheFolderItselfAndShowsTheFirstEntry) {
    const QString folder = folderOfFiveNames();
    dialogs_.folders.push_back(folder);

    addFolder(ws_);

    ASSERT_EQ(ws_.list.count(), 5);
    EXPECT_EQ(ws_.list.at(0), first_);
    EXPECT_EQ(ws_.list.at(1), second_);
    // Compared as a set because the order within the folder is not part of the check. The count of
    // 5 above (2 old, 3 new) catches duplicates that a set would hide.
    const QStringList added = ws_.list.entries().mid(2);
    EXPECT_EQ(QSet<QString>(added.begin(), added.end()),
              QSet<QString>({folder + QStringLiteral("/a.jpg"), folder + QStringLiteral("/B.JPG"),
                             folder + QStringLiteral("/d.jpg")}));
    EXPECT_EQ(ws_.session.dirAdded, folder + u'/');
    EXPECT_EQ(dialogs_.shown, QStringList{kPrompt});
    expectFirstEntryShown();
}

TEST_F(AddFolderTest, FolderEndingInASeparatorGivesDoubledSeparators) {
    const QString folder = makeFolder(QStringLiteral("root"));
    writePicture(folder + QStringLiteral("/only.jpg"), 16, 16);
    dialogs_.folders.push_back(folder + u'/');

    addFolder(ws_);

    // The command puts its own slash after the chosen path even if one is there, so the stored
    // entry and dirAdded both carry two.
    EXPECT_EQ(ws_.list.entries().last(), folder + QStringLiteral("//only.jpg"));
    EXPECT_EQ(ws_.session.dirAdded, folder + QStringLiteral("//"));
}

TEST_F(AddFolderTest, EmptyListGetsTheFolderPictureShown) {
    ws_.list.clear();
    const QString folder = makeFolder(QStringLiteral("one"));
    const QString only = folder + QStringLiteral("/only.jpg");
    writePicture(only, 80, 60);
    // A fixed file time and date mode "1" make the stamp predictable: the date, a space and an
    // empty text.
    setFileTime(only, pictureTime());
    ws_.session.date = QStringLiteral("1");
    dialogs_.folders.push_back(folder);

    addFolder(ws_);

    EXPECT_EQ(ws_.list.entries(), QStringList{only});
    EXPECT_EQ(ws_.list.current(), 0);
    EXPECT_EQ(ws_.session.currentPicture, only);
    EXPECT_EQ(ws_.preview.size(), QSize(80, 60));
    EXPECT_EQ(ws_.label.text(), QStringLiteral("04.03.2021 "));
}

// Nothing to add still moves to the first entry and shows it; only a chosen folder is
// remembered, whether or not it can be listed.
TEST_F(AddFolderTest, NothingAddedStillShowsTheFirstEntry) {
    struct Case {
        const char* what;
        QString chosen;
        QString dirAdded;
    };
    const QString missing = pathOf(QStringLiteral("no such folder"));
    const QString empty = makeFolder(QStringLiteral("empty"));
    for (const Case& c :
         {Case{"cancelled", QString(), QStringLiteral("/earlier/")}, Case{"missing folder", missing, missing + u'/'},
          Case{"no jpg in folder", empty, empty + u'/'}}) {
        SCOPED_TRACE(c.what);
        // The previous round ended on the first entry, so position, preview and dirAdded are set
        // back or the later cases would prove nothing.
        ws_.list.setCurrent(1);
        ws_.preview.load(second_);
        ws_.session.currentPicture = second_;
        ws_.session.dirAdded = QStringLiteral("/earlier/");
        if (!c.chosen.isEmpty()) dialogs_.folders.push_back(c.chosen);

        addFolder(ws_);

        EXPECT_EQ(ws_.list.entries(), QStringList({first_, second_}));
        EXPECT_EQ(ws_.session.dirAdded, c.dirAdded);
        expectFirstEntryShown();
    }
}

}  // namespace
}  // namespace vm::test
