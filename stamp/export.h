#pragma once

#include "core/error.h"
#include "core/session_state.h"
#include "stamp/preview.h"
#include "stamp/stamp_label.h"

#include <QString>

namespace vm {

// Burn the stamp into the preview's picture and write it under fileName with its extension
// replaced. The file is replaced whole or not at all. Errors are thrown as vm::Error naming the
// output file: message::cannotSavePicture when the picture cannot be made (no picture, no
// memory, a size the format cannot hold, a level that is not a whole number), the messages of
// writeFileAtomically when it cannot be written, and FileTimeNotKept when it is written but
// refuses the source's time it was to keep.

// The output is written; only the source's modification time could not be given to it.
class FileTimeNotKept : public Error {
public:
    using Error::Error;
};

// What an output keeps of its source, the preview's picture file, besides its pixels. Nothing
// unless the user asked for it: otherwise an output's bytes depend on nothing of its source
// but its pixels.
struct KeptFromSource {
    bool metadata = false;  // the EXIF (exifForOutput), the XMP and the ICC profile of a JPEG
    bool fileTime = false;  // the modification time
};

// What the session's choices say outputs keep.
inline KeptFromSource keptFromSource(const SessionState& s) {
    return {s.keepMetadata, s.keepFileTime};
}

// level: the quality as text in the settings' integer syntax; its low 8 bits go to libjpeg.
// A level that is not a whole number fails before any file is touched.
void exportStampedJpeg(const QString& fileName, const StampLabel& label, const Preview& preview, const QString& level,
                       KeptFromSource keep = {});

// A BMP keeps no metadata; keep.fileTime still holds.
void exportStampedBmp(const QString& fileName, const StampLabel& label, const Preview& preview,
                      KeptFromSource keep = {});

// The quality libjpeg is given for a level text; throws vm::Error with the reason
// message::levelNotWholeNumber for a level that is not a whole number.
int jpegQualityFromLevel(const QString& level);

}  // namespace vm
