#pragma once

#include "core/session_state.h"
#include "stamp/regional_format.h"
#include "stamp/stamp_font.h"
#include "stamp/stamp_look.h"
#include "stamp/stamp_place.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

namespace vm {

enum class DateFormat { DateAndTime, DateOnly };

// The stored date code: kDateAndTime for date and time, anything else for the date alone.
DateFormat dateFormatOf(const QString& code);

// Everything that decides how a picture is stamped and written, taken from the session's
// choices when a picture starts, so that a change made while it is being stamped applies to
// the next one.
struct StampRecipe {
    DateFormat dateFormat = DateFormat::DateOnly;
    QString inscription;
    RegionalFormat regional;
    StampFont font = StampFont::standard();  // face, pixel height, style and colour
    StampLook look;                          // the digits' height on each picture and the backing
    StampPlace place;                        // its room fractions count only while the look's height is on
    // What libjpeg is given: the low 8 bits of the stored level, or nothing when the level is
    // not a whole number, and then no JPEG can be written; level is the stored text.
    std::optional<int> quality = 80;
    QString level = QStringLiteral("80");
    DateSource dateSource = DateSource::FileTime;
    bool upright = false;       // turned as its EXIF orientation says
    bool keepMetadata = false;  // a JPEG output carries the source's EXIF, XMP and ICC profile
    bool keepFileTime = false;  // the output gets the source's modification time
    // A JPEG written from a JPEG keeps the source's blocks, but those under the stamp, and its
    // quantization tables; quality is not used for it.
    bool lossless = false;
};

// The quality libjpeg is given for the stored level: its low 8 bits; nothing for a level that is
// not a whole number.
std::optional<int> jpegQualityFromLevel(const QString& level);

// The session's choices with the stamp's font and place.
StampRecipe recipeFromSession(const SessionState& session, const RegionalFormat& regional, const StampFont& font,
                              StampPlace place);

// The stamp as a recipe lays it on a picture of this size: the font at the pixel size it is
// drawn in, and the corner of the text cell.
struct StampLayout {
    StampFont font;
    QPoint place;
};
StampLayout layOutStamp(const StampRecipe& recipe, const QString& text, QSize picture);

// The stamp's line for a picture of this time: the date (and time), a blank, the inscription.
QString stampLine(const StampRecipe& recipe, const std::optional<QDateTime>& time);

}  // namespace vm
