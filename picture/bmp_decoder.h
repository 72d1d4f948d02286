#pragma once

#include <QByteArrayView>
#include <QImage>

namespace vm {

// Decodes a whole .bmp file held in memory into a QImage::Format_RGB32 picture.
//
// Reads every information header in use (12-byte OS/2 1.x core, 40, 52, 56, 108 and 124 bytes,
// and OS/2 2.x's 64 bytes or its first fields only, from 16 bytes, the others counting as 0),
// 1, 2, 4, 8, 16, 24 and 32 bits per pixel, palettes with or without a colour count, run-length
// 4 and 8 bits, bit fields (masks after a 40-byte header or inside a longer one, also with an
// alpha mask) and top-down rows. A palette after the 12-byte header, which states no colour
// count, holds as many entries as fit before the pixels, up to what the depth allows. What it
// shows:
//   - a pixel index beyond the palette is black, except after the 12-byte header, where it
//     makes the file damaged;
//   - pixels that a run-length picture skips (delta, end of line, end of bitmap) take palette
//     entry 0;
//   - channels narrower than 8 bits are scaled to the full range (v * 255 / max, rounded);
//   - a bit-field picture with an alpha mask is opaque when its alpha is 0 everywhere;
//     otherwise its alpha counts and the picture is drawn over white. The fourth byte of a
//     32-bit picture without bit fields is not alpha.
//
// Throws vm::Error message::kPictureTooLarge for more than kMaxPicturePixels pixels, and
// message::kPictureDamaged for anything else: a damaged or truncated file, a header, depth or
// compression it does not read (OS/2 2.x's Huffman and 24-bit run lengths among them, and rows
// or palette entries it records otherwise than bottom-up and RGB), or pixel data that cannot
// fill the size the header claims. Such files are refused before the picture is allocated:
// uncompressed rows must all be in the file, and a run-length picture may claim no more pixels
// than its data could encode in runs (each two-byte code yields at most 255 pixels).
QImage decodeBmp(QByteArrayView bytes);

// Decodes the picture of an icon entry stored as a bitmap: the information header, palette,
// colour pixels and the 1-bit transparency mask, without the 14-byte file header; the
// header's height counts both the colour rows and the mask rows. Uncompressed or bit fields
// only. Where the mask is set the picture is white. A 32-bit entry whose fourth bytes are not
// all 0 uses them as alpha, drawn over white, instead of the mask. Throws as decodeBmp.
QImage decodeIconBitmap(QByteArrayView bytes);

}  // namespace vm
