#pragma once

#include <QByteArrayView>
#include <QImage>

namespace vm {

// Decodes a whole .ico file held in memory into a QImage::Format_RGB32 picture: the entry of
// the icon directory with the most pixels (on a tie, the most bits per pixel; then the first),
// stored either as a bitmap (see decodeIconBitmap) or as a PNG. Transparent parts come out
// white. Cursor files, which share the layout, are read the same way.
//
// A PNG entry reaches the PNG reader only after its chunks have been walked here: a chunk
// that claims more bytes than the entry holds, a missing end chunk, or a picture header of
// more than kMaxPicturePixels pixels is refused first.
//
// Throws vm::Error message::kPictureDamaged for a damaged directory, an entry outside the
// file, or an entry that cannot be read in full; message::kPictureTooLarge for an entry of more
// than kMaxPicturePixels pixels.
QImage decodeIco(QByteArrayView bytes);

}  // namespace vm
