/*
 * Pins down the optional [Extra] section of the settings file, byte for byte on writing and value
 * by value on reading. The write tests start from no file or from prepared bytes, store a
 * StoredSettings and compare the result with the sixteen basic entries plus the expected section;
 * most then read the file back. The read tests go the other way, from hand-edited text to values,
 * with defaults that differ from the expected results. The section appears only once an option
 * needs it, and from then on its keys are kept up to date even when everything is off.
 */
#include "core/settings_file.h"
#include "tests/support/file_fixture.h"

namespace vm {
namespace {

using test::readBytes;
using test::writeBytes;

class SettingsExtraTest : public test::FolderTest {
protected:
    QString path() const { return pathOf("settings.ini"); }
};

// The whole file for default values with the level set to "80": thirteen entries in [Settings] and
// three in [FontStyle]. The write tests set that level so that their output begins with exactly
// this text; a changed default such as the height 555 must be changed here too.
const char kSixteen[] =
    "[Settings]\r\nFont=\r\nColor=0\r\nFontSize=0\r\nLabelTop=40\r\nLabelLeft=35\r\nImage=\r\nDate=\r\n"
    "DirPath=\r\nDirAdded=\r\nText=\r\nLevel=80\r\nHeight=555\r\nWidth=736\r\n\r\n"
    "[FontStyle]\r\nBold=0\r\nItalic=0\r\nUnderLine=0\r\n";

TEST_F(SettingsExtraTest, AllOffWritesNoExtraSection) {
    StoredSettings values;
    values.session.level = "80";
    writeSettings(path(), values);
    EXPECT_EQ(readBytes(path()), kSixteen);
}

// Each option alone brings the whole section after the existing ones, in its key order.
TEST_F(SettingsExtraTest, AnyOptionOnWritesTheSectionAfterTheOthers) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*turnOn)(SessionState&);
        const char* section;
    };
    // A single 1 among four zeros shows a value that lands under the wrong key.
    const Case cases[] = {
        {"date source", [](SessionState& s) { s.dateSource = DateSource::CaptureDate; },
         "[Extra]\r\nDateSource=1\r\nUpright=0\r\nKeepMetadata=0\r\nKeepFileTime=0\r\nLossless=0\r\n"},
        {"upright", [](SessionState& s) { s.upright = true; },
         "[Extra]\r\nDateSource=0\r\nUpright=1\r\nKeepMetadata=0\r\nKeepFileTime=0\r\nLossless=0\r\n"},
        {"metadata", [](SessionState& s) { s.keepMetadata = true; },
         "[Extra]\r\nDateSource=0\r\nUpright=0\r\nKeepMetadata=1\r\nKeepFileTime=0\r\nLossless=0\r\n"},
        {"file time", [](SessionState& s) { s.keepFileTime = true; },
         "[Extra]\r\nDateSource=0\r\nUpright=0\r\nKeepMetadata=0\r\nKeepFileTime=1\r\nLossless=0\r\n"},
        {"lossless", [](SessionState& s) { s.lossless = true; },
         "[Extra]\r\nDateSource=0\r\nUpright=0\r\nKeepMetadata=0\r\nKeepFileTime=0\r\nLossless=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the file of the case before still there, its section would be updated in place, and
        // adding a new one would go untested.
        QFile::remove(path());
        StoredSettings values;
        values.session.level = "80";
        c.turnOn(values.session);
        writeSettings(path(), values);
        // The extra CR LF is the blank line that separates the new section from [FontStyle].
        EXPECT_EQ(readBytes(path()), QByteArray(kSixteen) + "\r\n" + c.section);
        EXPECT_EQ(readSettings(path(), StoredSettings{}).session.dateSource, values.session.dateSource);
        const SessionState back = readSettings(path(), StoredSettings{}).session;
        EXPECT_EQ(back.upright, values.session.upright);
        EXPECT_EQ(back.keepMetadata, values.session.keepMetadata);
        EXPECT_EQ(back.keepFileTime, values.session.keepFileTime);
        EXPECT_EQ(back.lossless, values.session.lossless);
    }
}

// Once the file has the section, turning everything off writes zeros there instead of
// leaving the options on.
TEST_F(SettingsExtraTest, TurnedOffOptionsAreWrittenIntoAnExistingSection) {
    // The section has a lower-case name and two of the five keys. The header and the order of
    // those two stay as they are, their values become 0, and the three missing keys follow in the
    // usual order: DateSource, KeepMetadata, Lossless.
    writeBytes(path(), QByteArray(kSixteen) + "\r\n[extra]\r\nUpright=1\r\nKeepFileTime=1\r\n");
    StoredSettings values;
    values.session.level = "80";
    writeSettings(path(), values);
    EXPECT_EQ(readBytes(path()),
              QByteArray(kSixteen) +
                  "\r\n[extra]\r\nUpright=0\r\nKeepFileTime=0\r\nDateSource=0\r\nKeepMetadata=0\r\nLossless=0\r\n");
}

// A hand-edited file turns options on; anything but the stored numbers reads as the default.
TEST_F(SettingsExtraTest, HandEditedValuesAndMissingOnes) {
    struct Case {
        const char* section;
        DateSource dateSource;
        bool upright, keepMetadata, keepFileTime, lossless;
    };
    // Section and key names match in any case, spaces around the equals sign do not count, and
    // "$1" reads as 1. DateSource=2 is no stored number and gives FileTime, "x" gives off, and the
    // same keys under [Settings] have no effect.
    const Case cases[] = {
        {"", DateSource::FileTime, false, false, false, false},
        {"[Extra]\r\n", DateSource::FileTime, false, false, false, false},
        {"[Extra]\r\nDateSource=1\r\nUpright=1\r\nKeepMetadata=1\r\nKeepFileTime=1\r\nLossless=1\r\n",
         DateSource::CaptureDate, true, true, true, true},
        {"[EXTRA]\r\ndatesource = $1\r\nkeepmetadata=1\r\n", DateSource::CaptureDate, false, true, false, false},
        {"[Extra]\r\nDateSource=2\r\nUpright=x\r\nLossless=x\r\n", DateSource::FileTime, false, false, false, false},
        {"[Settings]\r\nUpright=1\r\nDateSource=1\r\nLossless=1\r\n", DateSource::FileTime, false, false, false, false},
    };
    // Every default is on, so an option that fell back to its default instead of off would fail
    // the cases that expect it off.
    StoredSettings allOn;
    allOn.session.dateSource = DateSource::CaptureDate;
    allOn.session.upright = allOn.session.keepMetadata = allOn.session.keepFileTime = allOn.session.lossless = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        writeBytes(path(), c.section);
        // Defaults never turn an option on: a missing key is off.
        const SessionState s = readSettings(path(), allOn).session;
        EXPECT_EQ(s.dateSource, c.dateSource);
        EXPECT_EQ(s.upright, c.upright);
        EXPECT_EQ(s.keepMetadata, c.keepMetadata);
        EXPECT_EQ(s.keepFileTime, c.keepFileTime);
        EXPECT_EQ(s.lossless, c.lossless);
    }
}

// The stamp's height and its place come and go together, the backing by itself; each is written
// only once it is on or the file has it, and the options that are on or off come with the
// section.
TEST_F(SettingsExtraTest, StampOptionsAreWrittenOnceOnOrPresent) {
    // The five options, all off, stand in front of the stamp keys in every newly added section.
    const QByteArray flags =
        "[Extra]\r\nDateSource=0\r\nUpright=0\r\nKeepMetadata=0\r\nKeepFileTime=0\r\nLossless=0\r\n";
    struct Case {
        const char* name;
        QByteArray before;  // after the sixteen entries
        void (*turnOn)(StoredSettings&);
        // What follows the sixteen entries once the write is done; empty means that no section is
        // written.
        QByteArray after;
    };
    // In the last case the file has Backing and StampHeight, so both stay in place and become 0.
    // The five options are added after them, and then StampAcross and StampDown, because the place
    // goes with the height: StampDown=10000 is stored even though the height is 0.
    const Case cases[] = {
        {"height and place",
         {},
         [](StoredSettings& s) {
             s.session.stampHeight = 5;
             s.stampAcross = 10000;
             s.stampDown = 2500;
         },
         "\r\n" + flags + "StampHeight=5\r\nStampAcross=10000\r\nStampDown=2500\r\n"},
        {"backing",
         {},
         [](StoredSettings& s) { s.session.backing = StampBacking::Shadow; },
         "\r\n" + flags + "Backing=2\r\n"},
        {"both",
         {},
         [](StoredSettings& s) {
             s.session.stampHeight = kMaxStampHeight;
             s.session.backing = StampBacking::Box;
         },
         "\r\n" + flags + "StampHeight=20\r\nStampAcross=0\r\nStampDown=0\r\nBacking=3\r\n"},
        {"a place without the height is not written", {}, [](StoredSettings& s) { s.stampAcross = 10000; }, {}},
        {"turned off where the file has them", "\r\n[Extra]\r\nBacking=1\r\nStampHeight=4\r\n",
         [](StoredSettings& s) { s.stampDown = 10000; },
         "\r\n[Extra]\r\nBacking=0\r\nStampHeight=0\r\nDateSource=0\r\nUpright=0\r\nKeepMetadata=0\r\n"
         "KeepFileTime=0\r\nLossless=0\r\nStampAcross=0\r\nStampDown=10000\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        // A case with nothing before it starts with no file at all, not with the sixteen entries
        // already written.
        if (!c.before.isEmpty()) writeBytes(path(), kSixteen + c.before);
        StoredSettings values;
        values.session.level = "80";
        c.turnOn(values);
        writeSettings(path(), values);
        EXPECT_EQ(readBytes(path()), kSixteen + c.after);
        // The place of 10000 was left out of the file on purpose here, so reading it back could
        // not give the same value.
        if (c.after.isEmpty()) continue;
        const StoredSettings back = readSettings(path(), StoredSettings{});
        EXPECT_EQ(back.session.stampHeight, values.session.stampHeight);
        EXPECT_EQ(back.session.backing, values.session.backing);
        EXPECT_EQ(back.stampAcross, values.stampAcross);
        EXPECT_EQ(back.stampDown, values.stampDown);
    }
}

// A hand-edited height or backing out of range is off; a place out of range is held within it.
TEST_F(SettingsExtraTest, HandEditedStampOptions) {
    struct Case {
        const char* section;
        int stampHeight;
        StampBacking backing;
        int across, down;
    };
    // The limits are tried from both sides: height 20 is kept while 21 and -1 give 0, and backing
    // 3 is Box while 4 gives None. A place is clamped instead, 12000 to 10000 and -3 to 0. "$10"
    // is hexadecimal and reads as 16.
    const Case cases[] = {
        {"[Extra]\r\nStampHeight=20\r\nBacking=3\r\nStampAcross=5000\r\nStampDown=$10\r\n", 20, StampBacking::Box, 5000,
         16},
        {"[Extra]\r\nStampHeight=21\r\nBacking=4\r\nStampAcross=12000\r\nStampDown=-3\r\n", 0, StampBacking::None,
         10000, 0},
        {"[Extra]\r\nStampHeight=-1\r\nBacking=x\r\nStampAcross=x\r\n", 0, StampBacking::None, 0, 0},
        {"[Extra]\r\nstampheight = 1\r\nBACKING=1\r\n", 1, StampBacking::Outline, 0, 0},
        {"", 0, StampBacking::None, 0, 0},
    };
    // None of these values is expected in any case, so a missing or bad key that took its default
    // would show.
    StoredSettings on;
    on.session.stampHeight = 7;
    on.session.backing = StampBacking::Shadow;
    on.stampAcross = on.stampDown = 777;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        writeBytes(path(), c.section);
        const StoredSettings s = readSettings(path(), on);
        EXPECT_EQ(s.session.stampHeight, c.stampHeight);
        EXPECT_EQ(s.session.backing, c.backing);
        EXPECT_EQ(s.stampAcross, c.across);
        EXPECT_EQ(s.stampDown, c.down);
    }
}

}  // namespace
}  // namespace vm
