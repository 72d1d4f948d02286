#include "core/settings_file.h"
#include "tests/support/file_fixture.h"

#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace vm {
namespace {

using test::readBytes;
using test::writeBytes;

// Counts the files renamed onto one name in a folder: each replacement of a file written
// whole is one. The kernel folds an event into an identical one queued just before it, so
// creations are watched too: the temporary file each write creates keeps the renames apart.
class ReplacementCounter {
public:
    ReplacementCounter(const QString& folder, QByteArray name)
        : name_(std::move(name)), fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO), 0);
    }
    ~ReplacementCounter() { ::close(fd_); }
    ReplacementCounter(const ReplacementCounter&) = delete;
    ReplacementCounter& operator=(const ReplacementCounter&) = delete;

    // The replacements since the last call.
    int count() {
        int replacements = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                const char* eventName = buffer + at + sizeof event;
                if ((event.mask & IN_MOVED_TO) != 0 && event.len > 0 && name_ == eventName) ++replacements;
                at += ssize_t(sizeof event + event.len);
            }
        }
        return replacements;
    }

private:
    QByteArray name_;
    int fd_;
};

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

// The close stores every entry in one replacement of the file, whether the file is new or
// has the entries already, with the options' section or without.
TEST_F(SettingsFileTest, EveryEntryIsStoredInOneReplacementOfTheFile) {
    StoredSettings plain;
    StoredSettings withExtra;
    withExtra.session.keepFileTime = true;
    struct Case {
        const char* name;
        const StoredSettings& values;
        int extraLines;
    };
    const Case cases[] = {{"without the options", plain, 0}, {"with the options", withExtra, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        ReplacementCounter replacements(folder(), "settings.ini");
        writeSettings(path(), c.values);
        EXPECT_EQ(replacements.count(), 1);
        writeSettings(path(), c.values);
        EXPECT_EQ(replacements.count(), 1);
        EXPECT_EQ(readBytes(path()).count("\r\n"), 19 + c.extraLines);
        EXPECT_EQ(contents(), QStringList{"settings.ini"});
    }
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
