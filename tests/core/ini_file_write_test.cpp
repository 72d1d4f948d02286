#include "core/error.h"
#include "core/ini_file.h"
#include "file_fixture.h"

#include <functional>

namespace vm {
namespace {

using test::ModeGuard;
using test::ReadBytes;
using test::WriteBytes;

// The sixteen entries in the order the close writes them.
struct SettingsValues {
    QString font, image, date, dirPath, dirAdded, text, level;
    int color = 0, fontSize = 0, labelTop = 40, labelLeft = 35, height = 555, width = 736;
    bool bold = false, italic = false, underLine = false;
};

void WriteAll(IniFile& ini, const SettingsValues& v) {
    ini.WriteString("Settings", "Font", v.font);
    ini.WriteInteger("Settings", "Color", v.color);
    ini.WriteInteger("Settings", "FontSize", v.fontSize);
    ini.WriteInteger("Settings", "LabelTop", v.labelTop);
    ini.WriteInteger("Settings", "LabelLeft", v.labelLeft);
    ini.WriteBool("FontStyle", "Bold", v.bold);
    ini.WriteBool("FontStyle", "Italic", v.italic);
    ini.WriteBool("FontStyle", "UnderLine", v.underLine);
    ini.WriteString("Settings", "Image", v.image);
    ini.WriteString("Settings", "Date", v.date);
    ini.WriteString("Settings", "DirPath", v.dirPath);
    ini.WriteString("Settings", "DirAdded", v.dirAdded);
    ini.WriteString("Settings", "Text", v.text);
    ini.WriteString("Settings", "Level", v.level);
    ini.WriteInteger("Settings", "Height", v.height);
    ini.WriteInteger("Settings", "Width", v.width);
}

class IniFileWrite : public test::FolderTest {
protected:
    QString Path() const { return PathOf("settings.ini"); }
};

TEST_F(IniFileWrite, FileWrittenFromScratchHoldsBothSectionsInWriteOrder) {
    IniFile ini(Path());
    SettingsValues values;
    values.level = "80";
    WriteAll(ini, values);
    EXPECT_EQ(ReadBytes(Path()),
              "[Settings]\r\nFont=\r\nColor=0\r\nFontSize=0\r\nLabelTop=40\r\nLabelLeft=35\r\nImage=\r\nDate=\r\n"
              "DirPath=\r\nDirAdded=\r\nText=\r\nLevel=80\r\nHeight=555\r\nWidth=736\r\n\r\n"
              "[FontStyle]\r\nBold=0\r\nItalic=0\r\nUnderLine=0\r\n");
    EXPECT_EQ(Contents(), QStringList{"settings.ini"});
}

TEST_F(IniFileWrite, OnlyTheValuesChangeInAFileWithOtherContent) {
    WriteBytes(Path(),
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
    IniFile ini(Path());
    SettingsValues values;
    values.font = "Times";
    values.color = 255;
    values.fontSize = -14;
    values.labelTop = 10;
    values.labelLeft = 20;
    values.image = "/new/b.jpg";
    values.date = "0";
    values.dirPath = "/out";
    values.dirAdded = "/new/in";
    values.text = "  hello  ";
    values.level = "75";
    values.height = 600;
    values.width = 800;
    values.italic = true;
    WriteAll(ini, values);

    EXPECT_EQ(ReadBytes(Path()),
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

TEST_F(IniFileWrite, EachWritePlacesItsEntryByTheProfileRules) {
    struct Case {
        const char* name;
        QByteArray before;
        std::function<void(IniFile&)> write;
        QByteArray after;
    };
    const auto writeY = [](IniFile& ini) { ini.WriteString("A", "y", "2"); };
    const Case cases[] = {
        {"new key after the last entry, before notes and blank lines",
         "[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\nz=3\r\n", writeY,
         "[A]\r\nx=1\r\ny=2\r\n; note\r\n\r\n[B]\r\nz=3\r\n"},
        {"new key right under a section without entries", "[A]\r\n; note\r\n[B]\r\n", writeY,
         "[A]\r\ny=2\r\n; note\r\n[B]\r\n"},
        {"missing section at the end after a blank line", "[B]\r\nz=3", writeY, "[B]\r\nz=3\r\n\r\n[A]\r\ny=2\r\n"},
        {"no second blank line", "[B]\r\nz=3\r\n\r\n", writeY, "[B]\r\nz=3\r\n\r\n[A]\r\ny=2\r\n"},
        {"empty file gets no blank line", "", writeY, "[A]\r\ny=2\r\n"},
        {"section and key in other letter cases", "[a]\r\n  Y = old \r\n", writeY, "[a]\r\ny=2\r\n"},
        {"first of two equal keys replaced", "[A]\r\ny=1\r\ny=3\r\n", writeY, "[A]\r\ny=2\r\ny=3\r\n"},
        {"only the first section of a name is written",
         "[A]\r\nx=1\r\n[B]\r\n[A]\r\ny=1\r\n", writeY,
         "[A]\r\nx=1\r\ny=2\r\n[B]\r\n[A]\r\ny=1\r\n"},
        {"same key outside the section untouched", "y=0\r\n[B]\r\ny=0\r\n[A]\r\n", writeY,
         "y=0\r\n[B]\r\ny=0\r\n[A]\r\ny=2\r\n"},
        {"LF and CR line ends become CR LF", "[A]\nx=1\r; note\n", writeY, "[A]\r\nx=1\r\ny=2\r\n; note\r\n"},
        {"signed decimal", "", [](IniFile& ini) { ini.WriteInteger("A", "y", -2147483647 - 1); },
         "[A]\r\ny=-2147483648\r\n"},
        {"flags as 1 and 0", "[A]\r\nb=0\r\n",
         [](IniFile& ini) {
             ini.WriteBool("A", "a", false);
             ini.WriteBool("A", "b", true);
         },
         "[A]\r\nb=1\r\na=0\r\n"},
        {"text as it stands", "", [](IniFile& ini) { ini.WriteString("A", "y", " 'q' = r "); }, "[A]\r\ny= 'q' = r \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(), c.before);
        IniFile ini(Path());
        c.write(ini);
        EXPECT_EQ(ReadBytes(Path()), c.after);
    }
}

TEST_F(IniFileWrite, WrittenTextsReadBackWithoutEnclosingBlanksAndQuotes) {
    IniFile ini(Path());
    ini.WriteString("Settings", "Text", "  inscription  ");
    ini.WriteString("Settings", "Date", "'0'");
    ini.WriteString("Settings", "Image", "/a/\"b\".jpg");
    EXPECT_EQ(ini.ReadString("Settings", "Text", ""), "inscription");
    EXPECT_EQ(ini.ReadString("Settings", "Date", ""), "0");
    EXPECT_EQ(ini.ReadString("Settings", "Image", ""), "/a/\"b\".jpg");
}

TEST_F(IniFileWrite, WriteThatCannotBeStoredFailsAndKeepsTheOldBytes) {
    const QByteArray old = "[Settings]\r\nFont=Arial\r\n";
    struct Case {
        const char* name;
        QString guarded;
    };
    const Case cases[] = {{"read-only file", Path()}, {"read-only folder", Folder()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(), old);
        ModeGuard readOnly(c.guarded, 0555);
        IniFile ini(Path());
        EXPECT_THROW(ini.WriteString("Settings", "Font", "Times"), Error);
        EXPECT_THROW(ini.WriteString("FontStyle", "Bold", "1"), Error);
        EXPECT_EQ(ReadBytes(Path()), old);
        EXPECT_EQ(Contents(), QStringList{"settings.ini"});
    }
}

TEST_F(IniFileWrite, WriteOverAFileThatCannotBeReadFails) {
    ASSERT_TRUE(QDir(Folder()).mkdir("settings.ini"));
    IniFile ini(Path());
    EXPECT_THROW(ini.WriteString("Settings", "Font", "Times"), Error);
    EXPECT_TRUE(QFileInfo(Path()).isDir());
}

TEST_F(IniFileWrite, PathsKeepTheirLettersWhateverTheFileEncoding) {
    const QString cyrillic = u"/home/user/Фото/Лето.jpg"_qs;
    const QString greek = u"/home/user/Φωτογραφίες/照片.jpg"_qs;
    IniFile ini(Path());

    ini.WriteString("Settings", "Image", cyrillic);
    EXPECT_EQ(ReadBytes(Path()), "[Settings]\r\nImage=/home/user/\xD4\xEE\xF2\xEE/\xCB\xE5\xF2\xEE.jpg\r\n");

    ini.WriteString("Settings", "DirPath", greek);
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[Settings]\r\nImage=") + cyrillic.toUtf8() + "\r\nDirPath=" +
                                     greek.toUtf8() + "\r\n");
    EXPECT_EQ(ini.ReadString("Settings", "Image", ""), cyrillic);
    EXPECT_EQ(ini.ReadString("Settings", "DirPath", ""), greek);

    // Once nothing needs UTF-8, the file goes back to Windows-1251.
    ini.WriteString("Settings", "DirPath", "/out");
    EXPECT_EQ(ReadBytes(Path()), "[Settings]\r\nImage=/home/user/\xD4\xEE\xF2\xEE/\xCB\xE5\xF2\xEE.jpg\r\nDirPath=/out\r\n");
    EXPECT_EQ(ini.ReadString("Settings", "Image", ""), cyrillic);
}

}  // namespace
}  // namespace vm
