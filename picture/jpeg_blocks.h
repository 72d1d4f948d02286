#pragma once

#include "picture/jpeg_metadata.h"
#include "picture/jpeg_splice.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>

namespace vm {

// Draws on a band of a picture: band holds the picture's pixels of a rectangle whose top-left
// corner stands at origin, as QImage::Format_RGB32, and the drawing changes them in place.
using BandPainter = std::function<void(QImage& band, QPoint origin)>;

// Writes a JPEG file held in memory again with paint drawn on it, keeping the source's frame:
// its size, components, sampling factors, quantization tables, restart interval, progressive or
// baseline coding, and the coefficients of every block outside the MCUs whose pixels paint
// changes, which lie in area. Those MCUs are decoded as the decoder decodes them (area made
// whole MCUs is what paint gets), drawn on, and encoded again with the source's own
// tables, so that a decoder gives exactly the source's pixels outside them and the MCU around
// them, which chroma upsampling reaches. A baseline picture of one scan, as cameras write them,
// keeps its Huffman tables and its coded data outside those MCUs as it stands, so that the rest
// of it is only parsed up to them and copied, not decoded and coded again (see ScanSplice);
// where its tables lack a code the new blocks need, and for any other picture, every block is
// coded again, with the standard Huffman tables for a baseline picture and tables made for the
// data of a progressive one. Markers are written right after the JFIF marker, in their order,
// and no other marker of the source is.
//
// Only an 8-bit YCbCr or greyscale picture with Huffman coding can be written so. For any
// other, and for a file the decoder refuses, throws vm::Error with the reason the blocks cannot
// be kept (message::kBlocksArithmetic, kBlocksColourSpace, the decoder's refusal, kOutOfMemory,
// or kBlocksNotWritable with libjpeg's words); the picture must then be encoded whole. Nothing
// leaks on any path.
//
// The file comes in pieces (see JpegPieces), the kept one a view of fileBytes.
// rows, when given, says where the MCU rows of fileBytes start (see indexJpegRows).
// start, when given, is told the first bytes of the file as soon as they are known, before the
// band under the stamp is decoded, so that they can go to the disk meanwhile: most of the file
// where the stamp stands low. It is not told for a file coded again whole.
JpegPieces restampJpegBlocks(const QByteArray& fileBytes, QRect area, const BandPainter& paint,
                             const QList<JpegMarker>& markers = {}, const ScanRowIndex* rows = nullptr,
                             const std::function<void(JpegPieces start)>& start = {});

// Where the MCU rows of a JPEG held in memory start, for restampJpegBlocks, down to the row at
// `until` of its height: nothing for a file whose blocks it would not copy so, or which needs
// no index, having restart markers.
std::optional<ScanRowIndex> indexJpegRows(const QByteArray& fileBytes, double until = 1.0);
// The part area of a JPEG held in memory, cut to the picture, with the pixels decodeJpegPart
// gives, decoded from the MCU rows it reaches alone: where rows says they start, or from the
// restart intervals that hold them. Nothing for a file that is not a baseline picture of one
// scan, or has neither rows nor restart markers, or whose data does not hold those rows.
std::optional<QImage> decodeJpegRows(const QByteArray& fileBytes, QRect area, const ScanRowIndex* rows);
// The part area of a JPEG held in memory, as decodeJpegPart gives it: from the rows it reaches
// alone where decodeJpegRows can decode them so, else by decodeJpegPart, which reads every row
// above the part and every column of its own. Throws as decodeJpegPart does.
QImage decodeJpegPartByRows(const QByteArray& fileBytes, QRect area, const ScanRowIndex* rows = nullptr);

// Whether restampJpegBlocks would parse fileBytes up to its stamp's rows, so that an index of
// its rows would spare that, judged by its header alone.
bool rowIndexWorthFinding(const QByteArray& fileBytes);

}  // namespace vm
