#pragma once

#include "picture/canvas_rows.h"
#include "picture/decoded_picture.h"
#include "picture/jpeg_metadata.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

namespace vm {

// Decoding and encoding through libjpeg, which only the picture/jpeg_*.cpp files call, sharing
// one error manager (picture/jpeg_session.h); picture/jpeg_blocks.h writes a JPEG again block by
// block. Every failure becomes a vm::Error whose text is a reason from core/messages.h, with
// libjpeg's own message after it where that tells more (see message::withLibjpegDetail); the
// caller names the file. Nothing leaks on any path.

// Decodes a whole JPEG file held in memory into a QImage::Format_RGB32 picture at full size:
// baseline and progressive, colour and grayscale, CMYK and YCCK (Adobe-inverted or not).
// A picture larger than the program accepts (over 2^28 pixels: kPictureTooLarge, refused
// before anything is allocated), data that ends early (the file: JWRN_JPEG_EOF, or a scan
// before the picture is complete: JWRN_HIT_MARKER; also a component that never gets its DC
// values: kPictureTruncated), and a picture that would cost far more work than its data can be
// worth (kPictureTooMuchWork) are errors, the last three found from the markers before
// decoding; other warnings are ignored. A file may lack its end-of-image marker when the data
// of its scans is whole, which the codes of its scans show before decoding; cut inside a scan,
// or arithmetic-coded, it ends early. A kind of JPEG libjpeg does not read (12-bit samples,
// lossless, more than 65500 pixels a side) is kJpegUnsupported, no memory kOutOfMemory, any
// other error kPictureDamaged.
QImage decodeJpeg(const QByteArray& fileBytes);

// The part area of a JPEG file held in memory, as stored (not turned), decoded alone: the rows
// above it are read through without becoming pixels and only the columns about it are decoded
// (a progressive picture is decoded whole), while its pixels are exactly those of the whole
// picture's decode there. area is cut to the
// picture; a null picture when nothing of it is left. Fails as decodeJpeg does.
QImage decodeJpegPart(const QByteArray& fileBytes, QRect area);

// The size of a JPEG file's picture, from its header alone. Fails as decodeJpeg does.
QSize jpegPictureSize(const QByteArray& fileBytes);

// The size of a JPEG file's picture, from its header alone, when decodeJpegPart decodes no more
// of it than the rows down to the part; nothing for a progressive picture, which it decodes
// whole. Fails as decodeJpeg does.
std::optional<QSize> jpegSizeInParts(const QByteArray& fileBytes);

// Told, on the thread that decodes, how far a decode has come, so that another thread can use
// the rows already written while the rest are still being decoded.
class DecodeObserver {
public:
    virtual ~DecodeObserver() = default;
    // The picture is allocated, as the result will hold it: its rows stay where they are. The
    // observer reads its rows through constBits and keeps no copy of it, which would make the
    // decoder copy the whole picture on its next write.
    virtual void pictureAllocated(const QImage& picture, bool axesSwapped) = 0;
    // The first count rows in stored order are written, each where the orientation puts it.
    // Returning false gives up the decode, which then throws message::kDecodeAbandoned.
    virtual bool storedRowsWritten(int count) = 0;
};

// The same, made upright as an EXIF orientation says (see picture/orientation.h): flipped while
// decoding, with rows and columns left swapped for the quarter turns. An observer is told of
// the picture and of each band of rows as it is written.
DecodedPicture decodeUprightJpeg(const QByteArray& fileBytes, int orientation, DecodeObserver* observer = nullptr);

// Encodes rows as a baseline JFIF 1.01 JPEG: jpeg_set_defaults, jpeg_set_quality(quality,
// TRUE), the floating-point DCT, 2x2 luminance sampling, density unit 0 at 1:1, no other
// marker but markers, written in their order right after the JFIF marker. quality is passed to
// libjpeg as given (it limits it to 1..100). Rows are asked for top to bottom, once each, and
// each is used before the next one is asked for. A size JPEG cannot hold (0, or over 65500
// pixels a side) fails with message::jpegCannotHold; an error a row throws passes unchanged.
QByteArray encodeJpeg(const CanvasRows& rows, int quality, const QList<JpegMarker>& markers = {});

}  // namespace vm
