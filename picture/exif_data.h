#pragma once

#include <QByteArray>
#include <QDateTime>
#include <optional>

namespace vm {

// What the program reads from a picture's EXIF data (an APP1 payload starting "Exif\0\0").
struct ExifFacts {
    // DateTimeOriginal, else DateTimeDigitized, else DateTime: the first of them present,
    // as a local time; nothing when none is present or the first one present is not a valid
    // "YYYY:MM:DD HH:MM:SS".
    std::optional<QDateTime> captureTime;
    // 1 to 8, from a tag of any integer type; 1 when missing, out of range or not an integer.
    int orientation = 1;
};

ExifFacts readExif(const QByteArray& payload);

// The EXIF payload to write into a stamped output: the source's, without its thumbnail (which
// would show the picture unstamped). When the picture has been turned upright its orientation
// becomes a SHORT 1, whatever type it had; otherwise it stays as it was, true of the unturned
// picture. Empty when the source's EXIF cannot be read or would not fit a marker.
QByteArray exifForOutput(const QByteArray& payload, bool turned);

}  // namespace vm
