#include "list/list_commands.h"
#include "tests/list/workspace_fixture.h"

#include <sys/stat.h>

namespace vm::testing {
namespace {

class SaveListTest : public WorkspaceTest {
protected:
    SaveListTest() {
        ws.session.ProgramFolder = MakeFolder(QStringLiteral("program"));
        listFile = ws.session.ProgramFolder + QStringLiteral("/list.txt");
    }

    void WriteOldList() {
        QFile file(listFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\r\n");
    }

    QString listFile;
};

TEST_F(SaveListTest, WritesEveryEntryWithCrLfBesideTheProgramAndSaysNothing) {
    WriteOldList();
    SetList({QStringLiteral("/p/a.jpg"), QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b c.bmp")}, 1, {2});

    SaveList(ws);

    EXPECT_EQ(FileBytes(listFile), QByteArray("/p/a.jpg\r\n/p/a.jpg\r\n/p/b c.bmp\r\n"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(SaveListTest, EmptyListReplacesTheFileWithNoBytes) {
    WriteOldList();

    SaveList(ws);

    ASSERT_TRUE(QFileInfo::exists(listFile));
    EXPECT_EQ(QFileInfo(listFile).size(), 0);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(SaveListTest, FolderThatCannotBeWrittenIsIgnoredQuietly) {
    WriteOldList();
    SetList({QStringLiteral("/p/a.jpg")}, 0);
    const QByteArray folder = QFile::encodeName(ws.session.ProgramFolder);
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);

    EXPECT_NO_THROW(SaveList(ws));

    ::chmod(folder.constData(), 0755);
    EXPECT_EQ(FileBytes(listFile), QByteArray("old\r\n"));
    EXPECT_TRUE(dialogs.shown.isEmpty());

    ws.session.ProgramFolder = PathOf(QStringLiteral("no such folder"));
    EXPECT_NO_THROW(SaveList(ws));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

}  // namespace
}  // namespace vm::testing
