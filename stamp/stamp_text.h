#pragma once

#include "stamp/regional_format.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace vm {

// The date in the regional short date pattern. The fields are written as the value holds
// them, without conversion; an invalid value gives the empty text.
QString shortDateText(const QDateTime& time, const RegionalFormat& format);

// The short date, one blank and the time: the hour ("h" or "hh", 12-hour with its designator
// where the region says so), minutes and seconds joined by the regional time separator; at
// midnight too, so that every stamp of a date-and-time run has its time. An invalid value
// gives the empty text.
QString fullDateText(const QDateTime& time, const RegionalFormat& format);

enum class DateFormat;

// The stamp line for a picture: the date and time, or the short date alone, then a blank and
// the inscription. An unavailable time gives an empty date part.
QString composeStampText(DateFormat dateFormat, const QString& inscription, const std::optional<QDateTime>& fileTime,
                         const RegionalFormat& format);

}  // namespace vm
