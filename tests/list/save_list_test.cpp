/*
 * Runs saveList against a real temporary folder and checks the bytes it leaves in list.txt in the
 * program folder: one path per entry, each ended by CR LF. Each test starts from an old file, so
 * stale content would show. A save that fails must throw nothing and open no dialog.
 */
#include "list/list_commands.h"
#include "tests/list/workspace_fixture.h"

#include <sys/stat.h>

namespace vm::test {
namespace {

class SaveListTest : public WorkspaceTest {
protected:
    SaveListTest() {
        ws_.programFolder = makeFolder(QStringLiteral("program"));
        listFile_ = ws_.programFolder + QStringLiteral("/list.txt");
    }

    void writeOldList() {
        QFile file(listFile_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\r\n");
    }

    QString listFile_;
};

TEST_F(SaveListTest, WritesEveryEntryWithCrLfBesideTheProgramAndSaysNothing) {
    writeOldList();
    setList({QStringLiteral("/p/a.jpg"), QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b c.bmp")}, 1, {2});

    saveList(ws_);

    EXPECT_EQ(readBytes(listFile_), QByteArray("/p/a.jpg\r\n/p/a.jpg\r\n/p/b c.bmp\r\n"));
    EXPECT_TRUE(dialogs_.shown.isEmpty());
}

TEST_F(SaveListTest, EmptyListReplacesTheFileWithNoBytes) {
    writeOldList();

    saveList(ws_);

    ASSERT_TRUE(QFileInfo::exists(listFile_));
    EXPECT_EQ(QFileInfo(listFile_).size(), 0);
    EXPECT_TRUE(dialogs_.shown.isEmpty());
}

TEST_F(SaveListTest, FolderThatCannotBeWrittenIsIgnoredQuietly) {
    writeOldList();
    setList({QStringLiteral("/p/a.jpg")}, 0);
    const QByteArray folder = QFile::encodeName(ws_.programFolder);
    // Without write permission on the folder no new file can be made in it, yet the existing
    // list.txt itself stays writable. The old bytes therefore survive only if saveList does not
    // truncate that file in place.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);

    EXPECT_NO_THROW(saveList(ws_));

    ::chmod(folder.constData(), 0755);
    EXPECT_EQ(readBytes(listFile_), QByteArray("old\r\n"));
    EXPECT_TRUE(dialogs_.shown.isEmpty());

    ws_.programFolder = pathOf(QStringLiteral("no such folder"));
    EXPECT_NO_THROW(saveList(ws_));
    EXPECT_TRUE(dialogs_.shown.isEmpty());
}

}  // namespace
}  // namespace vm::test
