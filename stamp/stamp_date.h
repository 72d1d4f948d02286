#pragma once

#include "core/session_state.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace vm {

// The time the stamp shows for the picture at path.
struct StampDate {
    std::optional<QDateTime> time;    // nothing when no time can be read
    bool captureDateMissing = false;  // the capture date was asked for; the file time stands in
};

// With DateSource::FileTime the file's modification time (fileTime). With
// DateSource::CaptureDate the capture date of a JPEG's EXIF data (readExif), or, when the
// picture has none that can be read, the file's modification time and captureDateMissing.
StampDate stampDate(const QString& path, DateSource source);

}  // namespace vm
