/*
 * Checks the text of the stamp line in two layers: fullDateText, which writes a date and time in a
 * regional format, and composeStampText, which puts that text or the short date alone before the
 * inscription. Helper functions build the formats, starting from dayMonthYear24 and changing what
 * differs, and supply times on a single day. Each test walks a table of inputs and expected texts;
 * date codes go through dateFormatOf first, so the choice of mode is tested along with the text.
 */
#include "stamp/stamp_recipe.h"
#include "stamp/stamp_text.h"

#include <gtest/gtest.h>
#include <QDateTime>

namespace vm {
namespace {

// dd.MM.yyyy, 24-hour clock, hour without leading zero, ":".
RegionalFormat dayMonthYear24() {
    // No designators are set, since the 24-hour texts expected below contain none. The other
    // formats copy this one, so a change here can move their expected texts as well.
    RegionalFormat format;
    format.shortDatePattern = QStringLiteral("dd.MM.yyyy");
    format.hourLeadingZero = false;
    format.twelveHour = false;
    format.timeSeparator = QStringLiteral(":");
    return format;
}

RegionalFormat monthDayYear12() {
    // The hour without leading zero and the ":" come from the base, which gives 3/5/2007 9:05:08
    // AM.
    RegionalFormat format = dayMonthYear24();
    format.shortDatePattern = QStringLiteral("M/d/yyyy");
    format.twelveHour = true;
    format.designatorFirst = false;
    format.amDesignator = QStringLiteral("AM");
    format.pmDesignator = QStringLiteral("PM");
    return format;
}

// A region that writes its designator first and the hour with two digits.
RegionalFormat designatorFirstLeadingZero() {
    RegionalFormat format = dayMonthYear24();
    format.shortDatePattern = QStringLiteral("yyyy/M/d");
    format.twelveHour = true;
    format.designatorFirst = true;
    format.hourLeadingZero = true;
    format.amDesignator = QStringLiteral("上午");
    format.pmDesignator = QStringLiteral("下午");
    return format;
}

// Date and time share one separator here, as in 5.3.2007 9.05.08, so a time written with a fixed
// ":" would show.
RegionalFormat dotSeparated() {
    RegionalFormat format = dayMonthYear24();
    format.shortDatePattern = QStringLiteral("d.M.yyyy");
    format.timeSeparator = QStringLiteral(".");
    return format;
}

// Day and month are different one-digit numbers, so a swapped order or a missing zero shows:
// 05.03.2007 against 3/5/2007.
QDateTime at(int hour, int minute, int second) {
    return QDateTime(QDate(2007, 3, 5), QTime(hour, minute, second));
}

struct FullTextCase {
    const char* what;
    RegionalFormat format;
    QDateTime time;
    const char* expected;
};

// The rows cover the turning points of the 12-hour clock: hour 0 is written as 12 AM, 12 as 12 PM,
// 13 as 1 PM and 23 as 11 PM. Minutes and seconds keep two digits even where the hour has one, as
// in 0:00:02.
TEST(FullDateTextTest, WritesDateAndTimeInTheRegionalFormat) {
    RegionalFormat twoDigitHour24 = dayMonthYear24();
    twoDigitHour24.hourLeadingZero = true;
    const FullTextCase cases[] = {
        {"one-digit hour", dayMonthYear24(), at(9, 5, 8), "05.03.2007 9:05:08"},
        {"two-digit hour", dayMonthYear24(), at(19, 5, 8), "05.03.2007 19:05:08"},
        {"leading zero, 24-hour", twoDigitHour24, at(9, 5, 8), "05.03.2007 09:05:08"},
        {"midnight has its time", dayMonthYear24(), at(0, 0, 0), "05.03.2007 0:00:00"},
        {"two seconds past midnight", dayMonthYear24(), at(0, 0, 2), "05.03.2007 0:00:02"},
        {"12-hour morning", monthDayYear12(), at(9, 5, 8), "3/5/2007 9:05:08 AM"},
        {"12-hour half past midnight", monthDayYear12(), at(0, 30, 0), "3/5/2007 12:30:00 AM"},
        {"12-hour noon", monthDayYear12(), at(12, 0, 0), "3/5/2007 12:00:00 PM"},
        {"12-hour afternoon", monthDayYear12(), at(13, 5, 8), "3/5/2007 1:05:08 PM"},
        {"12-hour last morning second", monthDayYear12(), at(11, 59, 58), "3/5/2007 11:59:58 AM"},
        {"12-hour last evening second", monthDayYear12(), at(23, 59, 58), "3/5/2007 11:59:58 PM"},
        {"12-hour midnight", monthDayYear12(), at(0, 0, 0), "3/5/2007 12:00:00 AM"},
        {"designator first, morning", designatorFirstLeadingZero(), at(9, 5, 8), "2007/3/5 上午 09:05:08"},
        {"designator first, after noon", designatorFirstLeadingZero(), at(13, 5, 8), "2007/3/5 下午 01:05:08"},
        {"designator first, half past midnight", designatorFirstLeadingZero(), at(0, 30, 0), "2007/3/5 上午 12:30:00"},
        {"regional time separator", dotSeparated(), at(9, 5, 8), "5.3.2007 9.05.08"},
        {"no time at all", dayMonthYear24(), QDateTime(), ""},
    };
    for (const FullTextCase& c : cases) {
        // Some expected texts hold Chinese designators, hence the conversion from UTF-8. A
        // mismatch prints the row's name and the remaining rows still run.
        EXPECT_EQ(fullDateText(c.time, c.format), QString::fromUtf8(c.expected)) << c.what;
    }
}

struct StampCase {
    const char* what;
    const char* dateCode;
    const char* inscription;
    // Without a value the date part is left out, but the space before the inscription stays,
    // giving " Rome".
    std::optional<QDateTime> fileTime;
    RegionalFormat format;
    const char* expected;
};

// The line is the date part, one space and the inscription as it was written. In the last row the
// inscription brings two spaces of its own, so three stand between 9:05:08 and Рим, and its final
// space is kept.
TEST(ComposeStampTextTest, BuildsTheStampLineForEachDateMode) {
    // Only the year in the pattern is shortened: the date-only stamp has to follow the pattern and
    // give 05.03.07, not a fixed four-digit year.
    RegionalFormat shortYear = dayMonthYear24();
    shortYear.shortDatePattern = QStringLiteral("dd.MM.yy");
    // Date only is the short date whole, whatever the time and the region; date and time has
    // the time to the second, midnight included.
    const StampCase cases[] = {
        {"date and time", "0", "Rome", at(9, 5, 8), dayMonthYear24(), "05.03.2007 9:05:08 Rome"},
        {"date and time, odd second", "0", "Rome", at(18, 7, 37), dayMonthYear24(), "05.03.2007 18:07:37 Rome"},
        {"date and time at midnight", "0", "Rome", at(0, 0, 0), dayMonthYear24(), "05.03.2007 0:00:00 Rome"},
        {"date and time, 12-hour", "0", "Rome", at(18, 7, 37), monthDayYear12(), "3/5/2007 6:07:37 PM Rome"},
        {"date and time, 12-hour midnight", "0", "Rome", at(0, 0, 0), monthDayYear12(), "3/5/2007 12:00:00 AM Rome"},
        {"date and time, designator first", "0", "Rome", at(18, 7, 37), designatorFirstLeadingZero(),
         "2007/3/5 下午 06:07:37 Rome"},
        {"date only", "1", "Rome", at(9, 5, 8), dayMonthYear24(), "05.03.2007 Rome"},
        {"date only, two-digit hour", "1", "Rome", at(19, 5, 8), dayMonthYear24(), "05.03.2007 Rome"},
        {"date only at midnight", "1", "Rome", at(0, 0, 0), dayMonthYear24(), "05.03.2007 Rome"},
        {"date only, odd second", "1", "Rome", at(18, 7, 37), dayMonthYear24(), "05.03.2007 Rome"},
        {"date only, 12-hour", "1", "Rome", at(9, 5, 8), monthDayYear12(), "3/5/2007 Rome"},
        {"date only, 12-hour midnight", "1", "Rome", at(0, 0, 0), monthDayYear12(), "3/5/2007 Rome"},
        {"date only, designator first", "1", "Rome", at(18, 7, 37), designatorFirstLeadingZero(), "2007/3/5 Rome"},
        {"date only, designator first at midnight", "1", "Rome", at(0, 0, 0), designatorFirstLeadingZero(),
         "2007/3/5 Rome"},
        {"date only, short year", "1", "Rome", at(0, 0, 0), shortYear, "05.03.07 Rome"},
        {"empty inscription, date and time", "0", "", at(9, 5, 8), dayMonthYear24(), "05.03.2007 9:05:08 "},
        {"empty inscription, date only", "1", "", at(9, 5, 8), dayMonthYear24(), "05.03.2007 "},
        {"no file time, date and time", "0", "Rome", std::nullopt, dayMonthYear24(), " Rome"},
        {"no file time, date only", "1", "Rome", std::nullopt, dayMonthYear24(), " Rome"},
        {"no file time, no inscription", "1", "", std::nullopt, dayMonthYear24(), " "},
        {"inscription kept as written", "0", "  Рим, 2007 ", at(9, 5, 8), dayMonthYear24(),
         "05.03.2007 9:05:08   Рим, 2007 "},
    };
    for (const StampCase& c : cases) {
        EXPECT_EQ(composeStampText(dateFormatOf(QString::fromUtf8(c.dateCode)), QString::fromUtf8(c.inscription),
                                   c.fileTime, c.format),
                  QString::fromUtf8(c.expected))
            << c.what;
    }
}

// Date only is the fallback for the other codes. The code has to be matched as text: "00" equals
// zero as a number and still gives 05.03.2007 without a time.
TEST(ComposeStampTextTest, OnlyTheExactCodeZeroSelectsDateAndTime) {
    const struct {
        // A QString here, where StampCase has a char pointer, so that a row can hold a null
        // string.
        QString code;
        const char* expected;
    } cases[] = {
        {QStringLiteral("0"), "05.03.2007 9:05:08 Rome"},
        {QStringLiteral("1"), "05.03.2007 Rome"},
        {QString(), "05.03.2007 Rome"},
        {QStringLiteral(""), "05.03.2007 Rome"},
        {QStringLiteral("-1"), "05.03.2007 Rome"},
        {QStringLiteral(" 0"), "05.03.2007 Rome"},
        {QStringLiteral("0 "), "05.03.2007 Rome"},
        {QStringLiteral("00"), "05.03.2007 Rome"},
        {QStringLiteral("2"), "05.03.2007 Rome"},
    };
    for (const auto& c : cases) {
        // Time, inscription and format are the same for each row, so the date code alone decides
        // between the two results.
        EXPECT_EQ(composeStampText(dateFormatOf(c.code), QStringLiteral("Rome"), at(9, 5, 8), dayMonthYear24()),
                  QString::fromUtf8(c.expected))
            << "date code \"" << c.code.toStdString() << "\"";
    }
}

}  // namespace
}  // namespace vm
