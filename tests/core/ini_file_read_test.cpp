/*
 * Checks how IniFile reads texts, integers and flags, mostly by writing raw bytes to settings.ini,
 * opening it and asking for a key. Numbers and flags build on the text rules, so blanks and quotes
 * around a value come off before it is parsed. The caller's default stands in when the file,
 * section or key is missing, and also when a number or flag cannot be parsed.
 */
#include "core/ini_file.h"
#include "tests/support/file_fixture.h"

namespace vm {
namespace {

using test::writeBytes;

class IniFileRead : public test::FolderTest {
protected:
    // Overwrites the same file on each call and returns a new IniFile, so no case sees the entries
    // of the one before.
    IniFile fileWith(const QByteArray& bytes) {
        writeBytes(pathOf("settings.ini"), bytes);
        return IniFile(pathOf("settings.ini"));
    }
};

TEST_F(IniFileRead, ReadStringFollowsTheProfileRules) {
    struct Case {
        const char* name;
        QByteArray file;
        const char* section;
        const char* key;
        QString expected;
    };
    const QString kDefault = QStringLiteral("default");
    // Blanks are trimmed before the quotes come off, so "  quoted  " in quotes keeps its inner
    // blanks. Just one matching pair is removed: ""inner"" becomes "inner" with one pair left. A
    // lone quote stays, as one character cannot be both ends of a pair. The first = ends the key,
    // so a=b is a whole value. A key that is present but empty gives an empty text, not the
    // default.
    const Case cases[] = {
        {"key in another letter case", "[Settings]\r\nDirAdded=/a\r\n", "Settings", "Diradded", "/a"},
        {"all upper case", "[SETTINGS]\r\nDIRADDED=/a\r\n", "Settings", "DirAdded", "/a"},
        {"all lower case", "[settings]\r\ndiradded=/a\r\n", "Settings", "DirAdded", "/a"},
        {"blanks around key and value", "[Settings]\r\n  Text \t=   two  words \t\r\n", "Settings", "Text",
         "two  words"},
        {"blanks around the section line", "  [ Settings ]  \r\nText=x\r\n", "Settings", "Text", "x"},
        {"double quotes removed", "[Settings]\r\nText=\"  quoted  \"\r\n", "Settings", "Text", "  quoted  "},
        {"single quotes removed", "[Settings]\r\nText= 'single' \r\n", "Settings", "Text", "single"},
        {"only one pair removed", "[Settings]\r\nText=\"\"inner\"\"\r\n", "Settings", "Text", "\"inner\""},
        {"empty quotes", "[Settings]\r\nText=\"\"\r\n", "Settings", "Text", ""},
        {"mismatched quotes kept", "[Settings]\r\nText=\"mixed'\r\n", "Settings", "Text", "\"mixed'"},
        {"quote at one end kept", "[Settings]\r\nText=\"open\r\n", "Settings", "Text", "\"open"},
        {"a lone quote kept", "[Settings]\r\nText=\"\r\n", "Settings", "Text", "\""},
        {"value holds further =", "[Settings]\r\nText=a=b\r\n", "Settings", "Text", "a=b"},
        {"empty value is not the default", "[Settings]\r\nText=\r\n", "Settings", "Text", ""},
        {"first of two equal keys", "[Settings]\r\nText=one\r\ntext=two\r\n", "Settings", "Text", "one"},
        {"lines without = skipped", "[Settings]\r\n; note\r\nno equals\r\n\r\nText=x\r\n", "Settings", "Text", "x"},
        {"LF line ends", "[Settings]\nDate=0\nText=lf\n", "Settings", "Text", "lf"},
        {"CR line ends", "[Settings]\rDate=0\rText=cr\rLevel=80\r", "Settings", "Text", "cr"},
        {"no line end at the end", "[Settings]\r\nText=last", "Settings", "Text", "last"},
        {"Windows-1251 text", "[Settings]\r\nText=\xCF\xF0\xE8\xE2\xE5\xF2\r\n", "Settings", "Text", u"Привет"_qs},
        {"missing key", "[Settings]\r\nDate=0\r\n", "Settings", "Text", kDefault},
        {"missing section", "[Other]\r\nText=x\r\n", "Settings", "Text", kDefault},
        {"key of another section", "[FontStyle]\r\nText=x\r\n[Settings]\r\nDate=0\r\n", "Settings", "Text", kDefault},
        {"entry before any section", "Text=x\r\n[Settings]\r\n", "Settings", "Text", kDefault},
        {"section name is not a prefix", "[Settings2]\r\nText=x\r\n", "Settings", "Text", kDefault},
        {"empty file", "", "Settings", "Text", kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileWith(c.file).readString(c.section, c.key, kDefault), c.expected);
    }
}

TEST_F(IniFileRead, LongValueIsCutTo2047Characters) {
    QString value;
    // The letters run through the alphabet again and again, so a result shifted by one character
    // would not match.
    for (int i = 0; i < 3000; ++i) value += QChar(u'a' + i % 26);
    const QString read =
        fileWith("[Settings]\r\nText=\"" + value.toLatin1() + "\"\r\n").readString("Settings", "Text", "");
    // The limit counts the characters left after the quotes are removed. Cutting first would lose
    // the closing quote, and the opening one would stay as part of the value.
    EXPECT_EQ(read, value.left(2047));
}

TEST_F(IniFileRead, MissingOrUnreadableFileGivesTheDefaults) {
    // The file does not exist at this point; opening it must not fail, and each kind of read gives
    // its default.
    const IniFile missing(pathOf("settings.ini"));
    EXPECT_EQ(missing.readString("Settings", "Text", "dflt"), "dflt");
    EXPECT_EQ(missing.readInteger("Settings", "Width", 736), 736);
    EXPECT_TRUE(missing.readBool("FontStyle", "Bold", true));

    // A folder with the file's name exists but cannot be read as a file, and it must give the
    // defaults just as a missing file does.
    ASSERT_TRUE(QDir(folder()).mkdir("settings.ini"));
    const IniFile folder(pathOf("settings.ini"));
    EXPECT_EQ(folder.readString("Settings", "Text", "dflt"), "dflt");
    EXPECT_EQ(folder.readInteger("Settings", "Width", 736), 736);
}

TEST_F(IniFileRead, IntegersAndFlagsFallBackToTheDefaultOnlyWhenUnreadable) {
    struct Case {
        const char* value;
        int defaultValue;
        int expected;
    };
    // An empty value gives the default here, unlike in readString(). 4294967296 is 2 to the power
    // 32 and would become 0 if cut to 32 bits, so getting 5 shows that it is refused. " -7 " and
    // "'40'" can be parsed because the blanks and quotes are gone by then.
    const Case integers[] = {
        {"12", 0, 12},   {" -7 ", 0, -7}, {"twelve", 9, 9}, {"", 9, 9},           {"12a", 9, 9},
        {"$FF", 0, 255}, {"0x1F", 0, 31}, {"'40'", 0, 40},  {"4294967296", 5, 5}, {"2147483647", 0, 2147483647},
    };
    for (const Case& c : integers) {
        SCOPED_TRACE(c.value);
        // Only FontSize is written, so asking for Color below tests a missing key in a section
        // that exists.
        const IniFile file = fileWith(QByteArray("[Settings]\r\nFontSize=") + c.value + "\r\n");
        EXPECT_EQ(file.readInteger("Settings", "FontSize", c.defaultValue), c.expected);
        EXPECT_EQ(file.readInteger("Settings", "Color", c.defaultValue), c.defaultValue);
    }

    struct FlagCase {
        const char* value;
        bool defaultValue;
        bool expected;
    };
    // A flag is read as an integer, and any value but 0 is true: -1 counts, and so does $10, which
    // is 16. "yes" is not a number, so it appears with both defaults to show that the default
    // comes back, not a fixed answer.
    const FlagCase flags[] = {
        {"1", false, true}, {"2", false, true},    {"-1", false, true}, {"$10", false, true},
        {"0", true, false}, {"yes", false, false}, {"yes", true, true}, {"", true, true},
    };
    for (const FlagCase& c : flags) {
        SCOPED_TRACE(c.value);
        const IniFile file = fileWith(QByteArray("[FontStyle]\r\nBold=") + c.value + "\r\n");
        EXPECT_EQ(file.readBool("FontStyle", "Bold", c.defaultValue), c.expected);
        EXPECT_EQ(file.readBool("FontStyle", "Italic", c.defaultValue), c.defaultValue);
    }
}

}  // namespace
}  // namespace vm
