#pragma once

#include "picture/decoded_picture.h"

#include <QString>

namespace vm {

// Loads a picture for the preview, choosing the decoder by the file name's extension as
// kPictureTypes lists them, letter case ignored: "jpg" and "jpeg" through libjpeg, "bmp" in every common variant,
// "ico". The result is QImage::Format_RGB32 at the picture's own pixel size; transparent parts of an icon come out
// white; made upright as the EXIF orientation says (see DecodedPicture). Throws vm::Error with a message that names the
// file (core/messages.h):
//   message::unknownPictureType            any other extension, or none (checked first)
//   message::cannotOpenFile                a file that cannot be read, with the system's reason,
//                                          or one too large for the largest picture accepted
//   message::cannotOpenPicture             an empty file, or one the decoder refuses, with the
//                                          decoder's reason (see decodeBmp, decodeIco, decodeJpeg)
// A damaged, truncated or hostile file fails fast and never allocates more than the largest
// picture the program accepts.
DecodedPicture loadPicture(const QString& path, int orientation = 1);

}  // namespace vm
