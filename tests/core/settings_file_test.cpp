#include "core/settings_file.h"
#include "tests/support/file_fixture.h"

namespace vm {
namespace {

using test::readBytes;
using test::writeBytes;

class SettingsFileTest : public test::FolderTest {
protected:
    QString path() const { return pathOf("settings.ini"); }
};

TEST_F(SettingsFileTest, FileWrittenFromScratchHoldsBothSectionsInWriteOrder) {
    StoredSettings values;
    values.session.level = "80";
    writeSettings(path(), values);
    EXPECT_EQ(readBytes(path()),
              "[Settings]\r\nFont=\r\nColor=0\r\nFontSize=0\r\nLabelTop=40\r\nLabelLeft=35\r\nImage=\r\nDate=\r\n"
              "DirPath=\r\nDirAdded=\r\nText=\r\nLevel=80\r\nHeight=555\r\nWidth=736\r\n\r\n"
              "[FontStyle]\r\nBold=0\r\nItalic=0\r\nUnderLine=0\r\n");
    EXPECT_EQ(contents(), QStringList{"settings.ini"});
}

TEST_F(SettingsFileTest, OnlyTheValuesChangeInAFileWithOtherContent) {
    writeBytes(path(),
               "; kept by hand\r\n"
               "[settings]\r\n"
               "Font = Arial\r\n"
               "Color=0\r\nFontSize=9\r\nLabelTop=40\r\nLabelLeft=35\r\n"
               "Image=\"/old/a.jpg\"\r\nDate=1\r\nDirPath=/old\r\n"
               "Diradded=/old/in\r\n"
               "Unknown=stays\r\n"
               "Text=\r\nLevel=80\r\nHeight=555\r\nWidth=736\r\n"
               "\r\n"
               "[Other]\r\n"
               "Color=999\r\n"
               "a line without equals\r\n"
               "\r\n"
               "[FontStyle]\r\nBold=1\r\nItalic=0\r\nStrikeOut=1\r\nUnderLine=1\r\n");
    StoredSettings values;
    values.session.font = "Times";
    values.session.color = 255;
    values.session.fontSize = -14;
    values.labelTop = 10;
    values.labelLeft = 20;
    values.session.currentPicture = "/new/b.jpg";
    values.session.date = "0";
    values.session.dirPath = "/out";
    values.session.dirAdded = "/new/in";
    values.session.text = "  hello  ";
    values.session.level = "75";
    values.height = 600;
    values.width = 800;
    values.italic = true;
    writeSettings(path(), values);

    EXPECT_EQ(readBytes(path()),
              "; kept by hand\r\n"
              "[settings]\r\n"
              "Font=Times\r\n"
              "Color=255\r\nFontSize=-14\r\nLabelTop=10\r\nLabelLeft=20\r\n"
              "Image=/new/b.jpg\r\nDate=0\r\nDirPath=/out\r\n"
              "DirAdded=/new/in\r\n"
              "Unknown=stays\r\n"
              "Text=  hello  \r\nLevel=75\r\nHeight=600\r\nWidth=800\r\n"
              "\r\n"
              "[Other]\r\n"
              "Color=999\r\n"
              "a line without equals\r\n"
              "\r\n"
              "[FontStyle]\r\nBold=0\r\nItalic=1\r\nStrikeOut=1\r\nUnderLine=0\r\n");
}

// A read fills every entry; what is missing or unreadable keeps its default, and a text
// that is missing reads as empty, which is how a file that no close wrote shows.
TEST_F(SettingsFileTest, ReadsWhatTheWriteStored) {
    StoredSettings values;
    values.session.font = "Times";
    values.session.color = 255;
    values.session.level = "75";
    values.session.currentPicture = "/фото/b.jpg";
    values.labelLeft = -20;
    values.bold = true;
    values.underLine = true;
    values.width = 800;
    writeSettings(path(), values);
    const StoredSettings read = readSettings(path(), StoredSettings{});
    EXPECT_EQ(read.session.font, values.session.font);
    EXPECT_EQ(read.session.color, 255);
    EXPECT_EQ(read.session.level, "75");
    EXPECT_EQ(read.session.currentPicture, values.session.currentPicture);
    EXPECT_EQ(read.labelLeft, -20);
    EXPECT_TRUE(read.bold);
    EXPECT_FALSE(read.italic);
    EXPECT_TRUE(read.underLine);
    EXPECT_EQ(read.width, 800);

    writeBytes(path(), "[SETTINGS]\r\nfontsize=word\r\nWidth=0x50\r\n[fontstyle]\r\nBold=2\r\n");
    StoredSettings defaults;
    defaults.session.fontSize = 7;
    defaults.session.level = "80";
    const StoredSettings partial = readSettings(path(), defaults);
    EXPECT_EQ(partial.session.fontSize, 7);
    EXPECT_EQ(partial.width, 80);
    EXPECT_TRUE(partial.bold);
    EXPECT_TRUE(partial.session.level.isEmpty());
    EXPECT_EQ(partial.height, defaults.height);
}

// A file that begins with two byte-order marks has its first line start with U+FEFF, so that
// line is no section header; writing an entry must not turn it into one.
TEST_F(SettingsFileTest, AFileBeginningWithTwoMarksKeepsItsMeaningAcrossWrites) {
    writeBytes(path(), "\xEF\xBB\xBF\xEF\xBB\xBF[Settings]\r\nFont=Arial\r\n");
    StoredSettings defaults;
    const StoredSettings before = readSettings(path(), defaults);
    EXPECT_TRUE(before.session.font.isEmpty()) << "the key lies in no section the program reads";
    StoredSettings values = before;
    values.session.text = u"\uFEFFНадпись"_qs;
    values.session.level = "80";
    writeSettings(path(), values);
    const StoredSettings after = readSettings(path(), defaults);
    EXPECT_TRUE(after.session.font.isEmpty());
    EXPECT_EQ(after.session.text, values.session.text);
    EXPECT_TRUE(readBytes(path()).startsWith("\xEF\xBB\xBF\xEF\xBB\xBF[Settings]\r\nFont=Arial\r\n"));
}

}  // namespace
}  // namespace vm
