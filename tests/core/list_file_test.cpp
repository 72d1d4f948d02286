/*
 * Writes and reads a real list file to pin down its format: how bytes split into entries, how
 * entries become bytes, and what happens when the file cannot be opened or replaced. Load cases
 * put raw bytes on disk and compare the entries; save cases compare the raw bytes first and then
 * load them again, so the two directions are checked against each other. The cases of one test
 * reuse one path, each overwriting the file of the case before.
 */
#include "core/list_file.h"
#include "core/error.h"
#include "tests/support/file_fixture.h"

namespace vm {
namespace {

using test::ModeGuard;
using test::readBytes;
using test::writeBytes;

class ListFile : public test::FolderTest {
protected:
    QString path() const { return pathOf("list.txt"); }
};

TEST_F(ListFile, LoadSplitsAtEveryKindOfLineEnd) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList entries;
    };
    // An end is taken as CR LF where possible, else as a lone CR or LF: "a\r\r\nb" gives "a", then
    // an empty entry closed by CR LF, then "b". The NUL cases pass their length because a
    // QByteArray made from a plain literal stops at the first NUL, and the bytes behind it would
    // never reach the file.
    const Case cases[] = {
        {"CR LF", "/a/1.jpg\r\n/a/2.jpg\r\n", {"/a/1.jpg", "/a/2.jpg"}},
        {"LF", "/a/1.jpg\n/a/2.jpg\n", {"/a/1.jpg", "/a/2.jpg"}},
        {"CR", "/a/1.jpg\r/a/2.jpg\r", {"/a/1.jpg", "/a/2.jpg"}},
        {"no end after the last line", "/a/1.jpg\r\n/a/2.jpg", {"/a/1.jpg", "/a/2.jpg"}},
        {"empty lines are entries", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        {"CR then CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF then CR", "\n\r", {"", ""}},
        {"a lone line end", "\r\n", {""}},
        {"nothing trimmed, duplicates kept", "  a b  \r\n\ta\t\r\n  a b  \r\n", {"  a b  ", "\ta\t", "  a b  "}},
        {"stops at NUL", QByteArray("a\r\nb\0c\r\nd\r\n", 11), {"a", "b"}},
        {"NUL first", QByteArray("\0a\r\n", 4), {}},
        {"Windows-1251", "/\xF4\xEE\xF2\xEE/1.jpg\r\n", {u"/фото/1.jpg"_qs}},
        {"UTF-8", "/\xE7\x85\xA7\xE7\x89\x87/1.jpg\r\n", {u"/照片/1.jpg"_qs}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(), c.bytes);
        EXPECT_EQ(loadListFile(path()), c.entries);
    }
}

TEST_F(ListFile, SaveEndsEveryEntryWithCrLf) {
    struct Case {
        const char* name;
        QStringList entries;
        QByteArray bytes;
    };
    // The encoding is chosen for the whole file: the Cyrillic path is one byte a letter beside
    // "/b.jpg", but two bytes a letter once a Chinese path stands in the same list.
    const Case cases[] = {
        {"empty list is an empty file", {}, ""},
        {"one entry", {"/a/1.jpg"}, "/a/1.jpg\r\n"},
        {"empty entries", {"", "a", ""}, "\r\na\r\n\r\n"},
        {"Windows-1251", {u"/фото/1.jpg"_qs, "/b.jpg"}, "/\xF4\xEE\xF2\xEE/1.jpg\r\n/b.jpg\r\n"},
        {"UTF-8 for all when one needs it",
         {u"/фото/1.jpg"_qs, u"/照片/2.jpg"_qs},
         "/\xD1\x84\xD0\xBE\xD1\x82\xD0\xBE/1.jpg\r\n/\xE7\x85\xA7\xE7\x89\x87/2.jpg\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saveListFile(path(), c.entries);
        EXPECT_EQ(readBytes(path()), c.bytes);
        EXPECT_EQ(loadListFile(path()), c.entries);
    }
    EXPECT_EQ(contents(), QStringList{"list.txt"});
}

// A reader drops one leading byte-order mark; an entry that itself begins with U+FEFF, or a file
// that begins with two marks, must still mean the same after every save.
TEST_F(ListFile, LeadingByteOrderMarksSurviveEverySave) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList entries;
    };
    const Case cases[] = {
        {"one mark is the file's", "\xEF\xBB\xBF/a/1.jpg\r\n", {"/a/1.jpg"}},
        {"two marks: the second is the entry's", "\xEF\xBB\xBF\xEF\xBB\xBF/a/1.jpg\r\n", {u"\uFEFF/a/1.jpg"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(), c.bytes);
        const QStringList first = loadListFile(path());
        EXPECT_EQ(first, c.entries);
        // The second round saves over a file that the first save wrote, not the hand-made bytes,
        // so a mark lost or added by saving shows up.
        for (int save = 0; save < 2; ++save) {
            saveListFile(path(), first);
            EXPECT_EQ(loadListFile(path()), c.entries) << "after save " << save + 1;
        }
    }
    // An entry that is nothing but the mark must not vanish or come back empty.
    saveListFile(path(), {u"\uFEFF"_qs, "b"});
    EXPECT_EQ(loadListFile(path()), (QStringList{u"\uFEFF"_qs, "b"}));
}

TEST_F(ListFile, MissingFileCannotBeOpened) {
    // A plain EXPECT_THROW could not look at the message, so the exception is caught by hand and a
    // load that returns is reported as a failure.
    try {
        loadListFile(path());
        ADD_FAILURE() << "a missing file was loaded";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Не удалось открыть файл \"%1\": нет такого файла или папки.").arg(path()));
    }
}

TEST_F(ListFile, SaveIntoReadOnlyFolderFailsAndKeepsTheOldList) {
    writeBytes(path(), "/a/1.jpg\r\n");
    // Creating or renaming a file needs write permission on its folder, which mode 0555 takes
    // away.
    ModeGuard readOnly(folder(), 0555);
    // An empty list would be stored as an empty file, so if the save touched the old one, its
    // bytes below would be gone.
    EXPECT_THROW(saveListFile(path(), {}), Error);
    EXPECT_EQ(readBytes(path()), "/a/1.jpg\r\n");
    EXPECT_EQ(contents(), QStringList{"list.txt"});
}

}  // namespace
}  // namespace vm
