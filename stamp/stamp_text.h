#pragma once

#include "stamp/regional_format.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace vm {

// The date in the short date pattern, then, unless the time is exactly 00:00:00, one blank
// and the time: the hour ("h" or "hh", 12-hour with its designator where the region says so),
// minutes and seconds joined by the regional time separator. The fields are written as the
// value holds them, without conversion; an invalid value gives the empty text.
QString fullDateText(const QDateTime& time, const RegionalFormat& format);

// The stamp line for a picture.
// dateCode "0" (exactly): date and time, a blank, the inscription; an unavailable time
//   gives an empty date part.
// Any other dateCode: the full date text less its last 8 characters (nothing when it is 8 or
//   fewer, or when the time is unavailable), a blank, the inscription.
QString composeStampText(const QString& dateCode, const QString& inscription, const std::optional<QDateTime>& fileTime,
                         const RegionalFormat& format);

}  // namespace vm
