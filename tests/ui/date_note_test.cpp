/*
 * Checks the note that tells a file time from a capture date in the stamp. Two pictures, one with
 * an EXIF date and one without, are shown in turn in a real main window while session.dateSource
 * changes. After each showCurrentEntry the stamp text and the note's visibility must fit the
 * source and the picture.
 */
#include "core/messages.h"
#include "list/list_commands.h"
#include "tests/support/exif_builder.h"
#include "tests/support/file_fixture.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/option_dialogs_fixture.h"

#include <QLabel>
#include <QStatusBar>

namespace vm::test {
namespace {

// The status bar says when the stamp shows the file time in place of the capture date, for
// the picture shown and only while it is shown, beside the hint panel rather than over it.
TEST(DateNoteTest, SaysWhenTheFileTimeStandsInForTheCaptureDate) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString withDate = dir.filePath(QStringLiteral("with.jpg"));
    const QString without = dir.filePath(QStringLiteral("without.jpg"));
    writePicture(without, 32, 24);
    ExifFields exif;
    exif.dateTimeOriginal = "2019:07:14 18:30:01";
    // This file is the other one's bytes with an EXIF segment added, so the date is what sets the
    // two apart.
    writeBytes(withDate, withMarkers(readBytes(without), {{0xE1, exifPayload(exif)}}));
    // Done after the file's last write, which would replace the time.
    setFileTime(without, QDateTime(QDate(2007, 3, 5), QTime(9, 5, 8)));

    auto window = mainWindowWithDialogs(std::make_unique<ScriptedDialogs>());
    // isVisible is false for a child of a hidden window, so the window must be up for the note to
    // be judged.
    window->show();
    Workspace& ws = window->workspace();
    ws.regionalFormat = RegionalFormat{};
    ws.session.date = kDateAndTime;
    ws.list.setEntries({withDate, without});

    struct Step {
        const char* name;
        DateSource source;
        int entry;
        bool noted;
        QString stamp;
    };
    // The note goes off, on, off, on, off, so one that stays on, or does not come back, is caught.
    const Step steps[] = {
        {"file time, no EXIF date", DateSource::FileTime, 1, false, QStringLiteral("05.03.2007 9:05:08 ")},
        {"capture date missing", DateSource::CaptureDate, 1, true, QStringLiteral("05.03.2007 9:05:08 ")},
        {"capture date present", DateSource::CaptureDate, 0, false, QStringLiteral("14.07.2019 18:30:01 ")},
        {"missing again", DateSource::CaptureDate, 1, true, QStringLiteral("05.03.2007 9:05:08 ")},
        {"back to the file time", DateSource::FileTime, 1, false, QStringLiteral("05.03.2007 9:05:08 ")},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ws.session.dateSource = s.source;
        ws.list.setCurrent(s.entry);
        showCurrentEntry(ws);
        EXPECT_EQ(ws.label.text(), s.stamp);
        EXPECT_EQ(window->dateNote()->isVisible(), s.noted);
        // The text is there even while the note is hidden; the steps change just its visibility.
        EXPECT_EQ(window->dateNote()->text(), message::kNoCaptureDate);
        EXPECT_TRUE(window->statusPanel()->isVisible());
    }
}

}  // namespace
}  // namespace vm::test
