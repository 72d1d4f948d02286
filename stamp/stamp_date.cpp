/*
 * Settles which time a stamp shows; captureDateMissing is set by the fallback alone, so a file
 * time that was asked for never raises it.
 */
#include "stamp/stamp_date.h"

#include "picture/exif_data.h"
#include "picture/jpeg_metadata.h"
#include "stamp/file_time.h"

namespace vm {

StampDate stampDate(const QString& path, DateSource source) {
    if (source == DateSource::CaptureDate) {
        if (const std::optional<QDateTime> captured = readExif(jpegMetadataOf(path).exif).captureTime)
            return {captured, false};
        return {fileTime(path), true};
    }
    return {fileTime(path), false};
}

}  // namespace vm
