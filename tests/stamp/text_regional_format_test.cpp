#include "stamp/refresh_stamp.h"
#include "stamp/regional_format.h"
#include "stamp/stamp_text.h"

#include "tests/support/temp_pictures.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QTemporaryDir>

namespace vm {
namespace {

struct LocaleCase {
    const char* locale;
    const char* shortDatePattern;
    bool twelveHour;
    bool hourLeadingZero;
    bool designatorFirst;
    const char* timeSeparator;
    const char* am;
    const char* pm;
    // 5 March 2007, 9:05:08, as the stamp writes it in that region.
    const char* sampleMorning;
};

// Qt 6.4's locale data; the samples show that the derived values work together.
const LocaleCase kLocales[] = {
    {"ru_RU", "dd.MM.yyyy", false, true, false, ":", "AM", "PM", "05.03.2007 09:05:08"},
    {"en_US", "M/d/yy", true, false, false, ":", "AM", "PM", "3/5/07 9:05:08 AM"},
    {"de_DE", "dd.MM.yy", false, true, false, ":", "AM", "PM", "05.03.07 09:05:08"},
    {"en_GB", "dd/MM/yyyy", false, true, false, ":", "am", "pm", "05/03/2007 09:05:08"},
    {"ko_KR", "yy. M. d.", true, false, true, ":", "오전", "오후", "07. 3. 5. 오전 9:05:08"},
    {"ta_IN", "d/M/yy", true, false, true, ":", "முற்பகல்", "பிற்பகல்", "5/3/07 முற்பகல் 9:05:08"},
    // "." between the fields and no leading zero.
    {"fi_FI", "d.M.yyyy", false, false, false, ".", "ap.", "ip.", "5.3.2007 9.05.08"},
    // A quoted word as the separator ("HH 'h' mm"): the quotes are pattern syntax.
    {"fr_CA", "yyyy-MM-dd", false, true, false, " h ", "a.m.", "p.m.", "2007-03-05 09 h 05 h 08"},
    // Text after the minutes ("H:mm 'ч'.") is no separator.
    {"bg_BG", "d.MM.yy 'г'.", false, false, false, ":", "пр.об.", "сл.об.", "5.03.07 г. 9:05:08"},
};

TEST(RegionalFormatTest, DerivesTheStampConventionsFromALocale) {
    const QDateTime morning(QDate(2007, 3, 5), QTime(9, 5, 8));
    for (const LocaleCase& c : kLocales) {
        SCOPED_TRACE(c.locale);
        const RegionalFormat format = RegionalFormat::fromLocale(QLocale(QString::fromUtf8(c.locale)));
        EXPECT_EQ(format.shortDatePattern, QString::fromUtf8(c.shortDatePattern));
        EXPECT_EQ(format.twelveHour, c.twelveHour);
        EXPECT_EQ(format.hourLeadingZero, c.hourLeadingZero);
        EXPECT_EQ(format.designatorFirst, c.designatorFirst);
        EXPECT_EQ(format.timeSeparator, QString::fromUtf8(c.timeSeparator));
        EXPECT_EQ(format.amDesignator, QString::fromUtf8(c.am));
        EXPECT_EQ(format.pmDesignator, QString::fromUtf8(c.pm));
        EXPECT_EQ(fullDateText(morning, format), QString::fromUtf8(c.sampleMorning));
    }
}

// The stamp follows the format it is given, so a change of the desktop's conventions shows at
// the next recomposition.
TEST(RegionalFormatTest, RefreshComposesWithTheGivenFormat) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SessionState session;
    session.currentPicture = dir.filePath(QStringLiteral("photo.bmp"));
    session.date = kDateAndTime;
    test::writePicture(session.currentPicture, 4, 4);
    const QDateTime taken(QDate(2021, 3, 4), QTime(21, 5, 8));
    test::setFileTime(session.currentPicture, taken);
    StampLabel label;
    for (const char* locale : {"ru_RU", "ko_KR", "en_US"}) {
        const RegionalFormat format = RegionalFormat::fromLocale(QLocale(QString::fromLatin1(locale)));
        refreshStamp(session, format, label);
        EXPECT_EQ(label.text(), fullDateText(taken, format) + u' ') << locale;
    }
}

}  // namespace
}  // namespace vm
