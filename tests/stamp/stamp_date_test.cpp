/*
 * Checks which moment a picture is stamped with, by writing small pictures to a temporary folder
 * and asking stampDate for their time. One table-driven test splices a different EXIF block into
 * the same JPEG bytes for each case, sets a known file time, then asks once for the capture date
 * and once for the file time. A second test covers a BMP and a path where no file exists.
 */
#include "stamp/stamp_date.h"
#include "tests/support/exif_builder.h"
#include "tests/support/file_fixture.h"
#include "tests/support/temp_pictures.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace vm {
namespace {

// Differs from every date in the case table, so a result equal to it can only have come from the
// file.
const QDateTime kFileTime(QDate(2007, 3, 5), QTime(9, 5, 8));

// When hasExif is false, exif is ignored and the JPEG is written without the extra marker.
struct DateCase {
    const char* name;
    test::ExifFields exif;
    bool hasExif;
    QDateTime expected;  // invalid: the file time, with the note
};

QDateTime at(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

test::ExifFields fields(const char* original, const char* digitized, const char* dateTime, bool big = false) {
    test::ExifFields f;
    f.dateTimeOriginal = original;
    f.dateTimeDigitized = digitized;
    f.dateTime = dateTime;
    f.bigEndian = big;
    // Set in every case, so the block has a field filled in even when all three dates are empty.
    f.make = "Camera";
    return f;
}

// The capture date, in its order of fields and byte orders, and every way one can be missing.
TEST(StampDateTest, CaptureDateOrTheFileTimeWithANote) {
    // An invalid date ends the search instead of passing it to the next field: in the last case
    // month 13 in the original gives the file time of 2007, not the valid 2001 date beside it.
    const DateCase cases[] = {
        {"original only", fields("2019:07:14 18:30:01", "", ""), true, at(2019, 7, 14, 18, 30, 1)},
        {"original only, big-endian", fields("2019:07:14 18:30:01", "", "", true), true, at(2019, 7, 14, 18, 30, 1)},
        {"date time only", fields("", "", "2001:02:03 04:05:06"), true, at(2001, 2, 3, 4, 5, 6)},
        {"date time only, big-endian", fields("", "", "2001:02:03 04:05:06", true), true, at(2001, 2, 3, 4, 5, 6)},
        {"digitized before date time", fields("", "2010:10:10 10:10:10", "2001:02:03 04:05:06"), true,
         at(2010, 10, 10, 10, 10, 10)},
        {"original first", fields("2019:07:14 18:30:01", "2010:10:10 10:10:10", "2001:02:03 04:05:06", true), true,
         at(2019, 7, 14, 18, 30, 1)},
        {"no date in the EXIF", fields("", "", ""), true, {}},
        {"no EXIF", {}, false, {}},
        {"seconds out of range", fields("2019:07:14 16:05:92", "", ""), true, {}},
        {"all zeros", fields("0000:00:00 00:00:00", "", ""), true, {}},
        {"too short", fields("2019:07:14 18:30", "", ""), true, {}},
        {"too long", fields("2019:07:14 18:30:01 ", "", ""), true, {}},
        {"blanks for unknown", fields("    :  :     :  :  ", "", ""), true, {}},
        {"30 February", fields("2019:02:30 12:00:00", "", ""), true, {}},
        {"wrong separators", fields("2019-07-14 18:30:01", "", ""), true, {}},
        {"invalid original hides a valid date time",
         fields("2019:13:01 00:00:00", "", "2001:02:03 04:05:06"),
         true,
         {}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("plain.jpg"));
    test::writePicture(plain, 32, 24);
    const QByteArray jpeg = test::readBytes(plain);
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 0xE1 is the JPEG APP1 marker, the segment that carries EXIF.
        test::writeBytes(path, c.hasExif ? test::withMarkers(jpeg, {{0xE1, test::exifPayload(c.exif)}}) : jpeg);
        // Has to follow the write, which itself sets the file's modification time to now.
        test::setFileTime(path, kFileTime);

        const StampDate captured = stampDate(path, DateSource::CaptureDate);
        // Stops the test here if there is no time, since the next line dereferences it.
        ASSERT_TRUE(captured.time.has_value());
        EXPECT_EQ(*captured.time, c.expected.isValid() ? c.expected : kFileTime);
        EXPECT_EQ(captured.captureDateMissing, !c.expected.isValid());

        // The file time as ever when it is what the user chose, capture date or not.
        const StampDate fileTime = stampDate(path, DateSource::FileTime);
        // An empty optional never equals a value, so this also fails when no time is returned.
        EXPECT_EQ(fileTime.time, kFileTime);
        EXPECT_FALSE(fileTime.captureDateMissing);
    }
}

// A BMP has no EXIF; a file that is gone has no time at all, and then nothing is claimed.
TEST(StampDateTest, PicturesWithoutEXIFAndMissingFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bmp = dir.filePath(QStringLiteral("a.bmp"));
    test::writePicture(bmp, 8, 8);
    test::setFileTime(bmp, kFileTime);
    const StampDate fromBmp = stampDate(bmp, DateSource::CaptureDate);
    EXPECT_EQ(fromBmp.time, kFileTime);
    EXPECT_TRUE(fromBmp.captureDateMissing);

    // Nothing has created this name in the fresh folder.
    const StampDate gone = stampDate(dir.filePath(QStringLiteral("gone.jpg")), DateSource::CaptureDate);
    EXPECT_FALSE(gone.time.has_value());
}

}  // namespace
}  // namespace vm
