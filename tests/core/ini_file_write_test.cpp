/*
 * Checks what IniFile leaves on disk after a write. Each write call stores its change at once, so
 * the tests can read the file while the IniFile is still in use. Most of them compare the whole
 * file byte for byte, which also covers line ends, notes and entries that must stay as they were.
 * The rest cover what a written text reads back as, writes that must fail, and the choice between
 * Windows-1251 and UTF-8.
 */
#include "core/error.h"
#include "core/ini_file.h"
#include "tests/support/file_fixture.h"

#include <functional>

namespace vm {
namespace {

using test::ModeGuard;
using test::readBytes;
using test::writeBytes;

class IniFileWrite : public test::FolderTest {
protected:
    QString path() const { return pathOf("settings.ini"); }
};

TEST_F(IniFileWrite, EachWritePlacesItsEntryByTheProfileRules) {
    struct Case {
        const char* name;
        QByteArray before;
        std::function<void(IniFile&)> write;
        QByteArray after;
    };
    // Shared by most cases, so that they differ in the starting bytes alone.
    const auto writeY = [](IniFile& ini) { ini.writeString("A", "y", "2"); };
    // A new key goes after the last entry of its section, not at the section's end: y=2 lands
    // under x=1, above the note and the blank line. A replaced line takes the caller's spelling,
    // so "  Y = old " becomes y=2 while the section line [a] stays. For a missing section, an
    // unfinished last line is ended first, then come a blank line and [A].
    const Case cases[] = {
        {"new key after the last entry, before notes and blank lines", "[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\nz=3\r\n",
         writeY, "[A]\r\nx=1\r\ny=2\r\n; note\r\n\r\n[B]\r\nz=3\r\n"},
        {"new key right under a section without entries", "[A]\r\n; note\r\n[B]\r\n", writeY,
         "[A]\r\ny=2\r\n; note\r\n[B]\r\n"},
        {"missing section at the end after a blank line", "[B]\r\nz=3", writeY, "[B]\r\nz=3\r\n\r\n[A]\r\ny=2\r\n"},
        {"no second blank line", "[B]\r\nz=3\r\n\r\n", writeY, "[B]\r\nz=3\r\n\r\n[A]\r\ny=2\r\n"},
        {"empty file gets no blank line", "", writeY, "[A]\r\ny=2\r\n"},
        {"section and key in other letter cases", "[a]\r\n  Y = old \r\n", writeY, "[a]\r\ny=2\r\n"},
        {"first of two equal keys replaced", "[A]\r\ny=1\r\ny=3\r\n", writeY, "[A]\r\ny=2\r\ny=3\r\n"},
        {"only the first section of a name is written", "[A]\r\nx=1\r\n[B]\r\n[A]\r\ny=1\r\n", writeY,
         "[A]\r\nx=1\r\ny=2\r\n[B]\r\n[A]\r\ny=1\r\n"},
        {"same key outside the section untouched", "y=0\r\n[B]\r\ny=0\r\n[A]\r\n", writeY,
         "y=0\r\n[B]\r\ny=0\r\n[A]\r\ny=2\r\n"},
        {"LF and CR line ends become CR LF", "[A]\nx=1\r; note\n", writeY, "[A]\r\nx=1\r\ny=2\r\n; note\r\n"},
        {"signed decimal", "", [](IniFile& ini) { ini.writeInteger("A", "y", -2147483647 - 1); },
         "[A]\r\ny=-2147483648\r\n"},
        {"flags as 1 and 0", "[A]\r\nb=0\r\n",
         [](IniFile& ini) {
             // The key a is new and goes below the last entry, while b is replaced where it
             // stands; this is why b comes first in the result although a was written first.
             ini.writeBool("A", "a", false);
             ini.writeBool("A", "b", true);
         },
         "[A]\r\nb=1\r\na=0\r\n"},
        {"text as it stands", "", [](IniFile& ini) { ini.writeString("A", "y", " 'q' = r "); },
         "[A]\r\ny= 'q' = r \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(), c.before);
        IniFile ini(path());
        c.write(ini);
        EXPECT_EQ(readBytes(path()), c.after);
    }
}

// Texts are stored as given and lose their outer blanks and quotes when read, so not each one
// survives the round trip. The path in the last entry does, because its quotes do not enclose the
// whole value.
TEST_F(IniFileWrite, WrittenTextsReadBackWithoutEnclosingBlanksAndQuotes) {
    IniFile ini(path());
    ini.writeString("Settings", "Text", "  inscription  ");
    ini.writeString("Settings", "Date", "'0'");
    ini.writeString("Settings", "Image", "/a/\"b\".jpg");
    EXPECT_EQ(ini.readString("Settings", "Text", ""), "inscription");
    EXPECT_EQ(ini.readString("Settings", "Date", ""), "0");
    EXPECT_EQ(ini.readString("Settings", "Image", ""), "/a/\"b\".jpg");
}

TEST_F(IniFileWrite, WriteThatCannotBeStoredFailsAndKeepsTheOldBytes) {
    const QByteArray old = "[Settings]\r\nFont=Arial\r\n";
    struct Case {
        const char* name;
        QString guarded;
    };
    // Mode 0555 takes the write permission from the file or from its folder, and the folder can
    // still be listed for the check below.
    const Case cases[] = {{"read-only file", path()}, {"read-only folder", folder()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(), old);
        // Lives for one pass of the loop, so the next writeBytes() can store the old bytes again.
        ModeGuard readOnly(c.guarded, 0555);
        IniFile ini(path());
        EXPECT_THROW(ini.writeString("Settings", "Font", "Times"), Error);
        // The first write replaces an entry and this one adds a section; both ways of changing the
        // file must fail alike.
        EXPECT_THROW(ini.writeString("FontStyle", "Bold", "1"), Error);
        EXPECT_EQ(readBytes(path()), old);
        EXPECT_EQ(contents(), QStringList{"settings.ini"});
    }
}

// Reading such a path gives defaults, but a write must not take it for an empty file: it throws,
// and the folder stays.
TEST_F(IniFileWrite, WriteOverAFileThatCannotBeReadFails) {
    ASSERT_TRUE(QDir(folder()).mkdir("settings.ini"));
    IniFile ini(path());
    EXPECT_THROW(ini.writeString("Settings", "Font", "Times"), Error);
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(IniFileWrite, PathsKeepTheirLettersWhateverTheFileEncoding) {
    const QString cyrillic = u"/home/user/Фото/Лето.jpg"_qs;
    const QString greek = u"/home/user/Φωτογραφίες/照片.jpg"_qs;
    IniFile ini(path());

    ini.writeString("Settings", "Image", cyrillic);
    // The Cyrillic letters all exist in Windows-1251, so each takes one byte.
    EXPECT_EQ(readBytes(path()), "[Settings]\r\nImage=/home/user/\xD4\xEE\xF2\xEE/\xCB\xE5\xF2\xEE.jpg\r\n");

    ini.writeString("Settings", "DirPath", greek);
    // The Greek accented letter and the Chinese characters have no place in Windows-1251. The
    // whole file changes to UTF-8, including the Image line written earlier, as one file cannot
    // mix two encodings.
    EXPECT_EQ(readBytes(path()),
              QByteArray("[Settings]\r\nImage=") + cyrillic.toUtf8() + "\r\nDirPath=" + greek.toUtf8() + "\r\n");
    EXPECT_EQ(ini.readString("Settings", "Image", ""), cyrillic);
    EXPECT_EQ(ini.readString("Settings", "DirPath", ""), greek);

    // Once nothing needs UTF-8, the file goes back to Windows-1251.
    ini.writeString("Settings", "DirPath", "/out");
    EXPECT_EQ(readBytes(path()),
              "[Settings]\r\nImage=/home/user/\xD4\xEE\xF2\xEE/\xCB\xE5\xF2\xEE.jpg\r\nDirPath=/out\r\n");
    // The path has been converted to UTF-8 and back by now and must still read the same.
    EXPECT_EQ(ini.readString("Settings", "Image", ""), cyrillic);
}

}  // namespace
}  // namespace vm
