#include "list/list_commands.h"
#include "tests/list/workspace_fixture.h"

#include <QElapsedTimer>

namespace vm::testing {
namespace {

const QString kPrompt = QStringLiteral("folder: Выберите папку для добавления");

class AddFolderTest : public WorkspaceTest {
protected:
    AddFolderTest() {
        first = Picture(QStringLiteral("first.jpg"), 120, 90, Qt::red);
        second = Picture(QStringLiteral("second.jpg"), 60, 40, Qt::green);
        SetList({first, second}, 1);
        ws.preview.load(second);
        ws.session.CurrentPicture = second;
        ws.session.DirAdded = QStringLiteral("/earlier/");
        ws.session.BatchIndex = 4;
    }

    // a.jpg, B.JPG, .x.jpg, c.jpeg and a folder d.jpg holding a picture of its own.
    QString FolderOfFiveNames() {
        const QString folder = MakeFolder(QStringLiteral("pictures"));
        for (const char* name : {"a.jpg", "B.JPG", ".x.jpg", "c.jpeg"})
            WritePicture(folder + u'/' + QLatin1String(name), 16, 16);
        MakeFolder(QStringLiteral("pictures/d.jpg"));
        WritePicture(folder + QStringLiteral("/d.jpg/inner.jpg"), 16, 16);
        return folder;
    }

    void ExpectFirstEntryShown() {
        EXPECT_EQ(ws.list.current(), 0);
        EXPECT_EQ(ws.session.CurrentPicture, first);
        EXPECT_EQ(ws.LastListPath, first);
        EXPECT_EQ(ws.preview.size(), QSize(120, 90));
        EXPECT_EQ(ws.session.BatchIndex, -1);
    }

    QString first;
    QString second;
};

TEST_F(AddFolderTest, AppendsTheJpgNamesOfTheFolderItselfAndShowsTheFirstEntry) {
    const QString folder = FolderOfFiveNames();
    dialogs.folders.push_back(folder);

    AddFolder(ws);

    ASSERT_EQ(ws.list.count(), 5);
    EXPECT_EQ(ws.list.at(0), first);
    EXPECT_EQ(ws.list.at(1), second);
    const QStringList added = ws.list.entries().mid(2);
    EXPECT_EQ(QSet<QString>(added.begin(), added.end()),
              QSet<QString>({folder + QStringLiteral("/a.jpg"), folder + QStringLiteral("/B.JPG"),
                             folder + QStringLiteral("/d.jpg")}));
    EXPECT_EQ(ws.session.DirAdded, folder + u'/');
    EXPECT_EQ(dialogs.shown, QStringList{kPrompt});
    ExpectFirstEntryShown();
}

TEST_F(AddFolderTest, FolderEndingInASeparatorGivesDoubledSeparators) {
    const QString folder = MakeFolder(QStringLiteral("root"));
    WritePicture(folder + QStringLiteral("/only.jpg"), 16, 16);
    dialogs.folders.push_back(folder + u'/');

    AddFolder(ws);

    EXPECT_EQ(ws.list.entries().last(), folder + QStringLiteral("//only.jpg"));
    EXPECT_EQ(ws.session.DirAdded, folder + QStringLiteral("//"));
}

TEST_F(AddFolderTest, EmptyListGetsTheFolderPictureShown) {
    ws.list.clear();
    const QString folder = MakeFolder(QStringLiteral("one"));
    const QString only = folder + QStringLiteral("/only.jpg");
    WritePicture(only, 80, 60);
    SetFileTime(only, PictureTime());
    ws.session.Date = QStringLiteral("1");
    dialogs.folders.push_back(folder);

    AddFolder(ws);

    EXPECT_EQ(ws.list.entries(), QStringList{only});
    EXPECT_EQ(ws.list.current(), 0);
    EXPECT_EQ(ws.session.CurrentPicture, only);
    EXPECT_EQ(ws.preview.size(), QSize(80, 60));
    EXPECT_EQ(ws.label.text(), QStringLiteral("04.03.2021 "));
}

// Nothing to add still moves to the first entry and shows it; only a chosen folder is
// remembered, whether or not it can be listed.
TEST_F(AddFolderTest, NothingAddedStillShowsTheFirstEntry) {
    struct Case {
        const char* what;
        QString chosen;
        QString dirAdded;
    };
    const QString missing = PathOf(QStringLiteral("no such folder"));
    const QString empty = MakeFolder(QStringLiteral("empty"));
    for (const Case& c : {Case{"cancelled", QString(), QStringLiteral("/earlier/")},
                          Case{"missing folder", missing, missing + u'/'},
                          Case{"no jpg in folder", empty, empty + u'/'}}) {
        SCOPED_TRACE(c.what);
        ws.list.setCurrent(1);
        ws.preview.load(second);
        ws.session.CurrentPicture = second;
        ws.session.DirAdded = QStringLiteral("/earlier/");
        ws.session.BatchIndex = 4;
        if (!c.chosen.isEmpty()) dialogs.folders.push_back(c.chosen);

        AddFolder(ws);

        EXPECT_EQ(ws.list.entries(), QStringList({first, second}));
        EXPECT_EQ(ws.session.DirAdded, c.dirAdded);
        ExpectFirstEntryShown();
    }
}

TEST_F(AddFolderTest, TwentyThousandPicturesAreAddedQuickly) {
    const QString folder = MakeFolder(QStringLiteral("many"));
    constexpr int kCount = 20000;
    for (int i = 0; i < kCount; ++i) {
        QFile file(folder + QStringLiteral("/%1.jpg").arg(i, 5, 10, QChar(u'0')));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    dialogs.folders.push_back(folder);

    QElapsedTimer timer;
    timer.start();
    AddFolder(ws);
    const qint64 elapsed = timer.elapsed();

    EXPECT_EQ(ws.list.count(), kCount + 2);
    EXPECT_LT(elapsed, 1000) << "adding a folder of " << kCount << " pictures took " << elapsed << " ms";
    ExpectFirstEntryShown();
}

}  // namespace
}  // namespace vm::testing
