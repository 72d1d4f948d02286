#pragma once

#include <QLocale>
#include <QString>

namespace vm {

// The user's regional date and time conventions, as the stamp uses them.
struct RegionalFormat {
    QString shortDatePattern = QStringLiteral("dd.MM.yyyy");  // QDate::toString pattern
    bool hourLeadingZero = false;                             // "hh" rather than "h"
    bool twelveHour = false;
    QString amDesignator = QStringLiteral("AM");
    QString pmDesignator = QStringLiteral("PM");
    bool designatorFirst = false;  // "AM 9:05:08" rather than "9:05:08 AM"
    QString timeSeparator = QStringLiteral(":");

    static RegionalFormat fromLocale(const QLocale& locale);
};

}  // namespace vm
