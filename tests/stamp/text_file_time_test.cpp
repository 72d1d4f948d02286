/*
 * Checks which files and which modification times give fileTime a date to report, and that the
 * date is the local wall-clock one. The fixture gives each test an empty temporary folder, where a
 * file is made, given a chosen modification time and then passed to fileTime. Tables of times run
 * through checkTimes, while other tests vary the path, the file's rights or the process's time
 * zone.
 */
#include "stamp/file_time.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

namespace vm {
namespace {

struct TimeCase {
    const char* what;
    qint64 seconds;
    long nanoseconds;
    std::optional<QDateTime> expected;
};

class FileTimeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // The QFile closes on return, so its buffered bytes are written before a test sets the time; a
    // later write would move the modification time to now.
    QString makeFile(const QString& name) {
        QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        return path;
    }

    // Sets the modification time and reports whether the file system kept it exactly.
    static bool setModified(const QString& path, qint64 secondsSinceEpoch, long nanoseconds = 0) {
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(secondsSinceEpoch), nanoseconds}};
        if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0) return false;
        struct stat info {};
        // The call can succeed and still store another time, so the seconds are read back; the
        // nanoseconds are not compared.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 && info.st_mtime == secondsSinceEpoch;
    }

    // Reads the wall-clock fields in the process's own zone, so a test can expect the same fields
    // back from fileTime wherever it runs.
    static qint64 localSeconds(int year, int month, int day, int hour, int minute, int second) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toSecsSinceEpoch();
    }

    template <std::size_t N>
    void checkTimes(const TimeCase (&cases)[N]) {
        // A text file: the time comes from the directory entry whatever the contents are.
        const QString path = makeFile(QStringLiteral("notes.txt"));
        for (const TimeCase& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(setModified(path, c.seconds, c.nanoseconds));
            const std::optional<QDateTime> time = fileTime(path);
            ASSERT_EQ(time.has_value(), c.expected.has_value());
            if (!time) continue;
            EXPECT_EQ(time->date(), c.expected->date());
            // QTime compares down to the millisecond: 18:07:37 with 700000000 ns has to come back
            // as 18:07:37.000, and 19:05:08 with 999999999 ns must not round up to 19:05:09.
            EXPECT_EQ(time->time(), c.expected->time());  // no fraction of a second
        }
    }

    QTemporaryDir dir_;
};

TEST_F(FileTimeTest, KeepsTheSecondWithinTheYears1980To2107) {
    // Both sides of the lower limit are here, one second apart. The last row is 365 days before
    // the epoch, -31536000 seconds, so a negative time is covered too.
    const TimeCase cases[] = {
        {"odd second with a fraction", localSeconds(2007, 3, 5, 18, 7, 37), 700000000,
         QDateTime(QDate(2007, 3, 5), QTime(18, 7, 37))},
        {"even second with a fraction", localSeconds(2007, 3, 5, 19, 5, 8), 999999999,
         QDateTime(QDate(2007, 3, 5), QTime(19, 5, 8))},
        {"last second before midnight", localSeconds(2007, 3, 5, 23, 59, 59), 0,
         QDateTime(QDate(2007, 3, 5), QTime(23, 59, 59))},
        {"first moment of 1980", localSeconds(1980, 1, 1, 0, 0, 0), 0, QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0))},
        {"last second of 1979", localSeconds(1979, 12, 31, 23, 59, 59), 0, std::nullopt},
        {"1970", 0, 0, std::nullopt},
        {"before 1970", qint64{-86400} * 365, 0, std::nullopt},
    };
    checkTimes(cases);
}

TEST_F(FileTimeTest, EndsWithTheYear2107) {
    const TimeCase cases[] = {
        {"last second of 2107", localSeconds(2107, 12, 31, 23, 59, 59), 0,
         QDateTime(QDate(2107, 12, 31), QTime(23, 59, 59))},
        {"first moment of 2108", localSeconds(2108, 1, 1, 0, 0, 0), 0, std::nullopt},
    };
    // The last second of 2107 is some 4.35 billion seconds after 1970, past the 2147483647 of a
    // signed 32-bit time. Trying both times on a spare file first leads to a skip where checkTimes
    // would report a failure.
    const QString probe = makeFile(QStringLiteral("probe.txt"));
    for (const TimeCase& c : cases) {
        if (!setModified(probe, c.seconds)) GTEST_SKIP() << "this file system cannot hold times after 2038";
    }
    checkTimes(cases);
}

TEST_F(FileTimeTest, NoTimeWithoutAFile) {
    const QString folder = dir_.filePath(QStringLiteral("folder.jpg"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString folderLink = dir_.filePath(QStringLiteral("folder-link.jpg"));
    ASSERT_TRUE(QFile::link(folder, folderLink));
    const QString danglingLink = dir_.filePath(QStringLiteral("dangling.jpg"));
    ASSERT_TRUE(QFile::link(dir_.filePath(QStringLiteral("gone.jpg")), danglingLink));
    const QString file = makeFile(QStringLiteral("photo.jpg"));
    // A time well inside the accepted years, so the paths built from this file cannot be refused
    // for their date.
    ASSERT_TRUE(setModified(file, localSeconds(2007, 3, 5, 9, 5, 8)));

    const QString paths[] = {
        QString(),
        dir_.filePath(QStringLiteral("missing.jpg")),
        folder,
        folder + u'/',
        folderLink,
        danglingLink,
        file + u'/',
        // The part before the NUL names a real file; the whole name does not.
        file + QChar(u'\0') + QStringLiteral("x"),
    };
    for (const QString& path : paths) EXPECT_FALSE(fileTime(path).has_value()) << path.toStdString();
}

TEST_F(FileTimeTest, LinkToAFileGivesTheFileTime) {
    const QString file = makeFile(QStringLiteral("photo.jpg"));
    // The link's own modification time is the moment it is made, so a result in 2007 can only come
    // from following it.
    ASSERT_TRUE(setModified(file, localSeconds(2007, 3, 5, 9, 5, 8)));
    const QString link = dir_.filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(file, link));

    const std::optional<QDateTime> time = fileTime(link);
    ASSERT_TRUE(time.has_value());
    EXPECT_EQ(time->date(), QDate(2007, 3, 5));
    EXPECT_EQ(time->time(), QTime(9, 5, 8));
}

TEST_F(FileTimeTest, ReadsTheTimeOfAFileItCannotOpen) {
    const QString file = makeFile(QStringLiteral("locked.jpg"));
    ASSERT_TRUE(setModified(file, localSeconds(2007, 3, 5, 9, 5, 8)));
    // With no rights left an ordinary user cannot open the file, but asking for its status needs
    // only access to its folder.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    if (QFile(file).open(QIODevice::ReadOnly)) GTEST_SKIP() << "these rights open any file";

    const std::optional<QDateTime> time = fileTime(file);
    ASSERT_TRUE(time.has_value());
    EXPECT_EQ(time->time(), QTime(9, 5, 8));
}

// Switches the process to another time zone for one test and back afterwards.
class ScopedTimeZone {
public:
    // The old value is taken in the initialiser list, before the body overwrites it; tzset then
    // makes the C library read the new one.
    explicit ScopedTimeZone(const char* zone) : hadZone_(qEnvironmentVariableIsSet("TZ")), savedZone_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (hadZone_)
            qputenv("TZ", savedZone_);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    // Kept apart from the value because qgetenv returns an empty array both for an unset TZ and
    // for an empty one, which the C library treats differently.
    bool hadZone_;
    QByteArray savedZone_;
};

// Berlin left summer time at 01:00 UTC on 28 October 2007, when 03:00 became 02:00 again. That
// hour comes twice, so 02:59:58 at +7200 is two seconds before 02:00:00 at +3600, and the offset
// has to be checked as well.
TEST_F(FileTimeTest, UsesTheOffsetInForceOnTheFileDate) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const QString file = makeFile(QStringLiteral("photo.jpg"));
    const struct {
        const char* what;
        QDateTime utc;
        QTime local;
        int offset;
    } cases[] = {
        {"summer", QDateTime(QDate(2007, 7, 15), QTime(12, 0, 0), Qt::UTC), QTime(14, 0, 0), 7200},
        {"winter", QDateTime(QDate(2007, 1, 15), QTime(12, 0, 0), Qt::UTC), QTime(13, 0, 0), 3600},
        {"last summer second", QDateTime(QDate(2007, 10, 28), QTime(0, 59, 58), Qt::UTC), QTime(2, 59, 58), 7200},
        {"first winter second", QDateTime(QDate(2007, 10, 28), QTime(1, 0, 0), Qt::UTC), QTime(2, 0, 0), 3600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setModified(file, c.utc.toSecsSinceEpoch()));
        const std::optional<QDateTime> time = fileTime(file);
        ASSERT_TRUE(time.has_value());
        // The UTC date serves as the local date because no row crosses midnight when one or two
        // hours are added; a summer row from 22:00 UTC on would need its own date.
        EXPECT_EQ(time->date(), c.utc.date());
        EXPECT_EQ(time->time(), c.local);
        EXPECT_EQ(time->offsetFromUtc(), c.offset);
    }
}

}  // namespace
}  // namespace vm
