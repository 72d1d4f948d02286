#pragma once

#include "picture/canvas_rows.h"
#include "picture/jpeg_metadata.h"

#include <QByteArray>
#include <QImage>
#include <QList>

namespace vm {

// The one place that calls libjpeg. Every libjpeg error becomes a vm::Error with the text
// "JPEG error #<code>"; nothing leaks on any path.

// Decodes a whole JPEG file held in memory into a QImage::Format_RGB32 picture at full size:
// baseline and progressive, colour and grayscale, CMYK and YCCK (Adobe-inverted or not).
// A picture larger than the program accepts (over 2^28 pixels: JERR_IMAGE_TOO_BIG, refused
// before anything is allocated), data that ends early (the file: JWRN_JPEG_EOF, or a scan
// before the picture is complete: JWRN_HIT_MARKER; also a component that never gets its DC
// values), and a picture that would cost far more work than its data can be worth
// (JERR_IMAGE_TOO_BIG) are errors, the last three found from the markers before decoding;
// other warnings are ignored. orientation: an EXIF orientation (see picture/orientation.h);
// the picture comes out turned upright by it, as uprightPicture would turn it, without a
// second copy of the pixels. Any value but 2 to 8 leaves the picture as stored.
QImage decodeJpeg(const QByteArray& fileBytes, int orientation = 1);

// Encodes rows as a baseline JFIF 1.01 JPEG: jpeg_set_defaults, jpeg_set_quality(quality,
// TRUE), the floating-point DCT, 2x2 luminance sampling, density unit 0 at 1:1, no other
// marker but markers, written in their order right after the JFIF marker. quality is passed to
// libjpeg as given (it limits it to 1..100). Rows are asked for top to bottom, once each, and
// each is used before the next one is asked for.
QByteArray encodeJpeg(const CanvasRows& rows, int quality, const QList<JpegMarker>& markers = {});

}  // namespace vm
