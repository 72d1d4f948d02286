#pragma once

#include "picture/decoded_picture.h"
#include "picture/jpeg_codec.h"
#include "picture/picture_types.h"

#include <QByteArray>
#include <QString>

namespace vm {

// A picture file read whole into memory, not yet decoded.
struct PictureFile {
    QString path;
    const PictureType* type = nullptr;
    QByteArray bytes;
};

// Reads the picture at path, its decoder chosen by the file name's extension as kPictureTypes
// lists them, letter case ignored. Throws vm::Error with a message that names the file
// (core/messages.h):
//   message::unknownPictureType            any other extension, or none (checked first)
//   message::cannotOpenFile                a file that cannot be read, with the system's reason,
//                                          or one too large for the largest picture accepted
//   message::cannotOpenPicture             an empty file
// likely is what the file may still hold, shared instead of read again where it does, and
// spare memory the file may be read into (see readRegularFile).
PictureFile readPictureFile(const QString& path, const QByteArray& likely = {}, QByteArray* spare = nullptr);

// Decodes a file read by readPictureFile: "jpg" and "jpeg" through libjpeg, "bmp" in every
// common variant, "ico". The result is QImage::Format_RGB32 at the picture's own pixel size;
// transparent parts of an icon come out white; made upright as the EXIF orientation says (see
// DecodedPicture). A JPEG tells observer of its rows as they are written; the other kinds are
// decoded whole and say nothing. Throws vm::Error with message::cannotOpenPicture and the
// decoder's reason (see decodeBmp, decodeIco, decodeJpeg). A damaged, truncated or hostile file
// fails fast and never allocates more than the largest picture the program accepts.
DecodedPicture decodePictureFile(const PictureFile& file, int orientation, DecodeObserver* observer = nullptr);

// Both at once, for the preview.
DecodedPicture loadPicture(const QString& path, int orientation = 1);

}  // namespace vm
