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
    int orientation = 1;  // 1 to 8; 1 when missing or out of range
};

ExifFacts readExif(const QByteArray& payload);

// The EXIF payload to write into a stamped output: the source's, without its thumbnail (which
// would show the picture unstamped), and with the orientation set to 1 when the picture has
// been turned upright. Empty when the source's EXIF cannot be read or would not fit a marker.
QByteArray exifForOutput(const QByteArray& payload, bool turned);

}  // namespace vm
