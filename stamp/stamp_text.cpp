#include "stamp/stamp_text.h"

#include "stamp/stamp_recipe.h"

namespace vm {

namespace {

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

QString timeText(const QTime& time, const RegionalFormat& format) {
    int hour = time.hour();
    if (format.twelveHour) {
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    const QString separator = format.timeSeparator;
    QString clock = (format.hourLeadingZero ? twoDigits(hour) : QString::number(hour)) + separator +
                    twoDigits(time.minute()) + separator + twoDigits(time.second());
    if (!format.twelveHour) return clock;
    const QString& designator = time.hour() < 12 ? format.amDesignator : format.pmDesignator;
    return format.designatorFirst ? designator + u' ' + clock : clock + u' ' + designator;
}

}  // namespace

QString shortDateText(const QDateTime& time, const RegionalFormat& format) {
    if (!time.isValid()) return {};
    // QDate::toString writes any month or day names in English; regional short date patterns
    // are numeric, the C locale's "d MMM yyyy" being the exception.
    return time.date().toString(format.shortDatePattern);
}

QString fullDateText(const QDateTime& time, const RegionalFormat& format) {
    if (!time.isValid()) return {};
    return shortDateText(time, format) + u' ' + timeText(time.time(), format);
}

QString composeStampText(DateFormat dateFormat, const QString& inscription, const std::optional<QDateTime>& fileTime,
                         const RegionalFormat& format) {
    // An unavailable time gives an empty date part in both modes rather than leaving the
    // previous stamp in place, so that a batch never burns one picture's date into the next.
    QString datePart;
    if (fileTime)
        datePart =
            dateFormat == DateFormat::DateAndTime ? fullDateText(*fileTime, format) : shortDateText(*fileTime, format);
    return datePart + u' ' + inscription;
}

}  // namespace vm
