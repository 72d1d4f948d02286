#pragma once

#include "picture/decoded_picture.h"

#include <QString>

namespace vm {

// Loads a picture for the preview, choosing the decoder by the file name's extension, letter
// case ignored: "jpg" and "jpeg" through libjpeg, "bmp" in every common variant, "ico".
// The result is QImage::Format_RGB32 at the picture's own pixel size; transparent parts of
// an icon come out white; made upright as the EXIF orientation says (see DecodedPicture).
// Throws vm::Error:
//   Unknown picture file extension (.<ext>)    any other extension, or none (checked first)
//   Cannot open file "<path>". <reason>        the system's reason, e.g. a missing file
//   Bitmap image is not valid                  a BMP or icon that cannot be read in full
//   JPEG error #<code>                         see decodeJpeg
// A damaged, truncated or hostile file fails fast and never allocates more than the largest
// picture the program accepts.
DecodedPicture loadPicture(const QString& path, int orientation = 1);

}  // namespace vm
