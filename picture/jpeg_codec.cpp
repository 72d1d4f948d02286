#include "picture/jpeg_codec.h"

#include "picture/jpeg_session.h"
#include "picture/orientation.h"
#include "picture/pixel_buffer.h"

#include "core/error.h"
#include "core/messages.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <jerror.h>

namespace vm {

using jpeg::isUnsupportedKind;
using jpeg::libjpegText;

namespace {

// Asking for several rows at once lets libjpeg write the row pairs of 2x2 chroma upsampling
// straight into the picture instead of through a spare row of its own.
constexpr int kRowsPerRead = 16;

// ---- decoding ----

struct Decoder : jpeg::Decompression {
    bool cmyk = false;
    bool adobeInverted = false;
};

bool headerPhase(Decoder& d, const QByteArray& bytes) {
    if (setjmp(d.err.jump)) return false;
    jpeg::readHeader(d, bytes);
    d.cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    d.adobeInverted = d.cinfo.saw_Adobe_marker;
    // CMYK has 4 bytes per pixel like BGRX, so it is decoded into the picture's own rows and
    // turned into colour in place.
    d.cinfo.out_color_space = d.cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    return true;
}

// Starts decoding a picture whose header has been read.
bool beginPhase(Decoder& d) {
    if (setjmp(d.err.jump)) return false;
    jpeg_start_decompress(&d.cinfo);
    return true;
}

bool startPhase(Decoder& d, const QByteArray& bytes) {
    return headerPhase(d, bytes) && beginPhase(d);
}

unsigned char mulDiv255(unsigned a, unsigned b) {
    const unsigned t = a * b + 128;
    return static_cast<unsigned char>((t + (t >> 8)) >> 8);
}

// Ink amounts become light: each colour channel is what its ink and the black ink let through.
// Photoshop, and with it every file that carries an Adobe marker, stores the ink amounts
// inverted, so there a stored value already is the light let through.
void cmykRowToBgrx(unsigned char* p, unsigned width, bool inverted) {
    const unsigned flip = inverted ? 0 : 255;
    for (unsigned x = 0; x < width; ++x, p += 4) {
        const unsigned c = p[0] ^ flip, m = p[1] ^ flip, y = p[2] ^ flip, k = p[3] ^ flip;
        p[0] = mulDiv255(y, k);
        p[1] = mulDiv255(m, k);
        p[2] = mulDiv255(c, k);
        p[3] = 0xFF;
    }
}

// Where the decoded rows go: straight into their place in the picture, in the opposite order
// or mirrored when the orientation asks for it. A row is mirrored right after libjpeg writes
// it, while it is still in the cache.
class RowTarget {
public:
    RowTarget(QImage& picture, OrientationSteps steps) : picture_(picture), steps_(steps) {}

    // Where libjpeg writes stored row y.
    unsigned char* rowFor(unsigned y) {
        const int line = static_cast<int>(y);
        return picture_.scanLine(steps_.reverseRows ? picture_.height() - 1 - line : line);
    }

    // Stored rows first to end - 1 have been read.
    void rowsRead(unsigned first, unsigned end) {
        if (!steps_.mirrorRows) return;
        for (unsigned y = first; y < end; ++y) {
            auto* p = reinterpret_cast<quint32*>(rowFor(y));
            std::reverse(p, p + picture_.width());
        }
    }

private:
    QImage& picture_;
    OrientationSteps steps_;
};

// Why the decoder stopped: the program's reason, with libjpeg's words where they tell more.
[[noreturn]] void throwDecodeFailure(Decoder& d) {
    if (d.refusal) throw Error(*d.refusal);
    const int code = d.err.pub.msg_code;
    if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE) throw Error(message::kOutOfMemory);
    const QString detail = libjpegText(reinterpret_cast<j_common_ptr>(&d.cinfo));
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JERR_INPUT_EOF)
        throw Error(message::withLibjpegDetail(message::kPictureTruncated, detail));
    if (isUnsupportedKind(code)) throw Error(message::withLibjpegDetail(message::kJpegUnsupported, detail));
    throw Error(message::withLibjpegDetail(message::kPictureDamaged, detail));
}

enum class ReadRows { Done, Failed, Abandoned };

ReadRows readRowsPhase(Decoder& d, RowTarget& target, DecodeObserver* observer) {
    if (setjmp(d.err.jump)) return ReadRows::Failed;
    jpeg_decompress_struct& cinfo = d.cinfo;
    JSAMPROW rows[kRowsPerRead];
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION first = cinfo.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(cinfo.output_height - first, kRowsPerRead);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = target.rowFor(first + i);
        const JDIMENSION read = jpeg_read_scanlines(&cinfo, rows, count);
        if (d.cmyk) {
            for (JDIMENSION i = 0; i < read; ++i) cmykRowToBgrx(rows[i], cinfo.output_width, d.adobeInverted);
        }
        target.rowsRead(first, first + read);
        if (observer && !observer->storedRowsWritten(static_cast<int>(first + read))) return ReadRows::Abandoned;
    }
    jpeg_finish_decompress(&cinfo);
    return ReadRows::Done;
}

// The columns from x, width wide, are all that is decoded, and the rows above first are read
// through; the decoder may widen the columns to whole blocks. How wide they came out.
bool cropPhase(Decoder& d, JDIMENSION x, JDIMENSION width, JDIMENSION first, JDIMENSION& left, JDIMENSION& decoded) {
    if (setjmp(d.err.jump)) return false;
    left = x;
    decoded = width;
    jpeg_crop_scanline(&d.cinfo, &left, &decoded);
    if (first > 0) jpeg_skip_scanlines(&d.cinfo, first);
    return true;
}

// Rows from the current one to end, each into row and then, from column offset, into part.
bool readPartPhase(Decoder& d, JDIMENSION end, unsigned char* row, QImage& part, JDIMENSION offset) {
    if (setjmp(d.err.jump)) return false;
    const JDIMENSION first = d.cinfo.output_scanline;
    const auto bytes = static_cast<size_t>(part.width()) * 4;
    while (d.cinfo.output_scanline < end) {
        const JDIMENSION y = d.cinfo.output_scanline;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
        if (d.cmyk) cmykRowToBgrx(row, d.cinfo.output_width, d.adobeInverted);
        std::memcpy(part.scanLine(static_cast<int>(y - first)), row + 4 * static_cast<size_t>(offset), bytes);
    }
    return true;
}

// ---- encoding ----

using Encoder = jpeg::Compression;

[[noreturn]] void throwEncodeFailure(Encoder& e, const CanvasRows& rows) {
    const int code = e.err.pub.msg_code;
    if (code == JERR_EMPTY_IMAGE || code == JERR_IMAGE_TOO_BIG)
        throw Error(message::jpegCannotHold(rows.width, rows.height));
    if (code == JERR_OUT_OF_MEMORY) throw Error(message::kOutOfMemory);
    throw Error(
        message::withLibjpegDetail(message::kJpegEncoderFailed, libjpegText(reinterpret_cast<j_common_ptr>(&e.cinfo))));
}

bool encodePhase(Encoder& e, const CanvasRows& rows, int quality, const QList<JpegMarker>& markers) {
    if (setjmp(e.err.jump)) return false;
    jpeg_compress_struct& cinfo = e.cinfo;
    jpeg_create_compress(&cinfo);
    jpeg::attachOutput(cinfo, e.out);

    // A negative size turns into a huge unsigned one, which libjpeg refuses.
    cinfo.image_width = static_cast<JDIMENSION>(rows.width);
    cinfo.image_height = static_cast<JDIMENSION>(rows.height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&cinfo, TRUE);
    for (const JpegMarker& m : markers) {
        jpeg_write_marker(&cinfo, m.code, reinterpret_cast<const JOCTET*>(m.payload.constData()),
                          static_cast<unsigned>(m.payload.size()));
    }
    // One row per call: a row pointer is only valid until the next one is asked for.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows.row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

QImage decodeJpeg(const QByteArray& fileBytes) {
    return decodeUprightJpeg(fileBytes, 1).pixels();
}

DecodedPicture decodeUprightJpeg(const QByteArray& fileBytes, int orientation, DecodeObserver* observer) {
    Decoder decoder;
    if (!startPhase(decoder, fileBytes)) throwDecodeFailure(decoder);

    QImage image =
        allocateRgb32(static_cast<int>(decoder.cinfo.output_width), static_cast<int>(decoder.cinfo.output_height));
    if (image.isNull()) throw Error(message::kOutOfMemory);
    const OrientationSteps steps = orientationSteps(orientation);
    RowTarget target(image, steps);
    if (observer) observer->pictureAllocated(image, steps.swapAxes);
    switch (readRowsPhase(decoder, target, observer)) {
        case ReadRows::Done:
            break;
        case ReadRows::Failed:
            throwDecodeFailure(decoder);
        case ReadRows::Abandoned:
            throw Error(message::kDecodeAbandoned);
    }
    return DecodedPicture(std::move(image), steps.swapAxes);
}

QImage decodeJpegPart(const QByteArray& fileBytes, QRect area) {
    Decoder decoder;
    if (!headerPhase(decoder, fileBytes)) throwDecodeFailure(decoder);
    // The blocks of a progressive picture whose scans leave out bits are smoothed with their
    // neighbours two blocks away, further than a part's margin: such a picture is decoded whole.
    if (decoder.cinfo.progressive_mode) {
        const QImage whole = decodeJpeg(fileBytes);
        const QRect part = area & whole.rect();
        return part.isEmpty() ? QImage() : whole.copy(part);
    }
    if (!beginPhase(decoder)) throwDecodeFailure(decoder);
    const QRect part =
        area & QRect(0, 0, static_cast<int>(decoder.cinfo.output_width), static_cast<int>(decoder.cinfo.output_height));
    if (part.isEmpty()) return {};
    // A block's worth of columns more on either side, so that the part's own columns never lie
    // at the edge of what is decoded, where smoothing the colour would see nothing beyond.
    constexpr int kMargin = 16;
    const int from = std::max(0, part.x() - kMargin);
    const int to = std::min(static_cast<int>(decoder.cinfo.output_width), part.x() + part.width() + kMargin);
    JDIMENSION left = 0, decoded = 0;
    if (!cropPhase(decoder, static_cast<JDIMENSION>(from), static_cast<JDIMENSION>(to - from),
                   static_cast<JDIMENSION>(part.y()), left, decoded))
        throwDecodeFailure(decoder);
    QImage image(part.size(), QImage::Format_RGB32);
    std::vector<unsigned char> row(static_cast<size_t>(decoded) * 4);
    if (image.isNull()) throw Error(message::kOutOfMemory);
    if (!readPartPhase(decoder, static_cast<JDIMENSION>(part.y() + part.height()), row.data(), image,
                       static_cast<JDIMENSION>(part.x()) - left))
        throwDecodeFailure(decoder);
    return image;
}

QSize jpegPictureSize(const QByteArray& fileBytes) {
    Decoder decoder;
    if (!headerPhase(decoder, fileBytes)) throwDecodeFailure(decoder);
    return {static_cast<int>(decoder.cinfo.image_width), static_cast<int>(decoder.cinfo.image_height)};
}

std::optional<QSize> jpegSizeInParts(const QByteArray& fileBytes) {
    Decoder decoder;
    if (!headerPhase(decoder, fileBytes)) throwDecodeFailure(decoder);
    if (decoder.cinfo.progressive_mode) return std::nullopt;
    return QSize(static_cast<int>(decoder.cinfo.image_width), static_cast<int>(decoder.cinfo.image_height));
}

QByteArray encodeJpeg(const CanvasRows& rows, int quality, const QList<JpegMarker>& markers) {
    Encoder encoder;
    if (!encodePhase(encoder, rows, quality, markers)) throwEncodeFailure(encoder, rows);
    return jpeg::writtenBytes(encoder.out);
}

}  // namespace vm
