#include "picture/bmp_decoder.h"

#include "picture/flatten_on_white.h"
#include "picture/little_endian_fields.h"
#include "picture/picture_limits.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>

namespace vm {
namespace {

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

constexpr qint64 kFileHeaderBytes = 14;

// A run-length code of two bytes never yields more pixels than this.
constexpr qint64 kLongestRun = 255;

qint32 i32(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<qint32>(bytes.data() + at);
}

// The 12-byte core header of OS/2 1.x, and the information headers of 40 to 124 bytes that
// most writers use.
bool isCommonHeaderSize(quint32 size) {
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// OS/2 2.x writes a 64-byte header, or only its first fields, down to 16 bytes; it ends after
// a whole field. Its first 40 bytes read as the 40-byte information header. At 40, 52 and 56
// bytes it is read as the information header of that size, which reads the same for every
// compression OS/2 uses.
bool isOs2HeaderSize(quint32 size) {
    static constexpr std::array<quint32, 12> kSizes = {16, 20, 24, 28, 32, 36, 42, 44, 46, 48, 60, 64};
    return std::find(kSizes.begin(), kSizes.end(), size) != kSizes.end();
}

// OS/2 2.x fields past the first 40 bytes that change how the pixels read. Bottom-up rows (0)
// are the only recording and RGB palette entries (0) the only colour encoding defined.
constexpr qint64 kOs2RecordingAt = 44;
constexpr qint64 kOs2ColourEncodingAt = 56;

// OS/2 2.x numbers its compressions as the information headers do up to 2; 3 and 4 are
// one-dimensional Huffman and 24-bit run lengths, which this reader does not read, and there are
// no bit fields.
void checkOs2Header(QByteArrayView dib, quint32 headerSize, quint32 compression) {
    if (compression != Rgb && compression != Rle8 && compression != Rle4) throwBitmapNotValid();
    if (headerSize >= kOs2RecordingAt + 2 && u16(dib, kOs2RecordingAt) != 0) throwBitmapNotValid();
    if (headerSize >= kOs2ColourEncodingAt + 4 && u32(dib, kOs2ColourEncodingAt) != 0) throwBitmapNotValid();
}

bool isKnownDepth(int bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

struct DibHeader {
    qint64 width = 0;
    qint64 height = 0;  // of the picture: for an icon, without the mask rows
    bool topDown = false;
    int bits = 0;
    quint32 compression = Rgb;
    qint64 colourCount = 0;  // as stored; 0 when none is given
    bool core = false;       // the 12-byte OS/2 1.x header, which states no colour count
    int paletteEntryBytes = 4;
    qint64 tableStart = 0;  // after the header and any masks that follow it
    // Red, green, blue, alpha; for 16 and 32 bits. An alpha mask of 0 means no alpha.
    std::array<quint32, 4> masks{};
};

// A mask that selects no bits, scattered bits, or bits of another channel cannot be read.
void checkMasks(const std::array<quint32, 4>& masks) {
    for (int i = 0; i < 4; ++i) {
        const quint32 mask = masks[i];
        if (mask == 0) {
            if (i < 3) throwBitmapNotValid();
            continue;
        }
        const quint32 shifted = mask >> std::countr_zero(mask);
        if ((shifted & (shifted + 1)) != 0) throwBitmapNotValid();
        for (int j = 0; j < i; ++j) {
            if (mask & masks[j]) throwBitmapNotValid();
        }
    }
}

std::array<quint32, 4> readMasks(QByteArrayView dib, quint32 headerSize, DibHeader& header) {
    std::array<quint32, 4> masks{};
    if (header.compression == BitFields || header.compression == AlphaBitFields) {
        if (headerSize >= 52) {
            for (int i = 0; i < 3; ++i) masks[i] = u32(dib, 40 + 4 * i);
            if (headerSize >= 56) masks[3] = u32(dib, 52);
        } else {
            const qint64 count = header.compression == AlphaBitFields ? 4 : 3;
            if (dib.size() < header.tableStart + 4 * count) throwBitmapNotValid();
            for (qint64 i = 0; i < count; ++i) masks[std::size_t(i)] = u32(dib, header.tableStart + 4 * i);
            header.tableStart += 4 * count;
        }
        // Some writers put an alpha mask in bits a 16-bit pixel does not have; it selects nothing.
        if (header.bits == 16) {
            for (quint32& mask : masks) mask &= 0xFFFF;
        }
        checkMasks(masks);
    } else if (header.bits == 16) {
        masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (header.bits == 32) {
        masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    }
    return masks;
}

DibHeader readDibHeader(QByteArrayView dib, bool icon) {
    if (dib.size() < 4) throwBitmapNotValid();
    const quint32 headerSize = u32(dib, 0);
    // Icons never carry OS/2 2.x headers; they appear only in .bmp files.
    const bool os2 = !icon && isOs2HeaderSize(headerSize);
    if ((!isCommonHeaderSize(headerSize) && !os2) || headerSize > dib.size()) throwBitmapNotValid();

    DibHeader header;
    qint64 storedHeight = 0;
    if (headerSize == 12) {
        header.width = u16(dib, 4);
        storedHeight = u16(dib, 6);
        header.bits = u16(dib, 10);
        header.paletteEntryBytes = 3;
        header.core = true;
    } else {
        header.width = i32(dib, 4);
        storedHeight = i32(dib, 8);
        header.bits = u16(dib, 14);
        // Fields a short OS/2 2.x header leaves out count as 0.
        if (headerSize >= 20) header.compression = u32(dib, 16);
        if (headerSize >= 36) header.colourCount = u32(dib, 32);
        if (os2) checkOs2Header(dib, headerSize, header.compression);
    }
    header.topDown = storedHeight < 0;
    header.height = storedHeight < 0 ? -storedHeight : storedHeight;
    if (icon) header.height /= 2;
    if (header.width <= 0 || header.height <= 0) throwBitmapNotValid();
    if (header.width * header.height > kMaxPicturePixels) throwBitmapTooLarge();

    if (!isKnownDepth(header.bits)) throwBitmapNotValid();
    switch (header.compression) {
        case Rgb:
            break;
        case Rle8:
            if (header.bits != 8 || icon) throwBitmapNotValid();
            break;
        case Rle4:
            if (header.bits != 4 || icon) throwBitmapNotValid();
            break;
        case BitFields:
        case AlphaBitFields:
            if (header.bits != 16 && header.bits != 32) throwBitmapNotValid();
            break;
        default:
            throwBitmapNotValid();
    }

    header.tableStart = headerSize;
    header.masks = readMasks(dib, headerSize, header);
    // In an icon the fourth byte of a 32-bit pixel is alpha (unless it is 0 everywhere).
    if (icon && header.bits == 32 && header.compression == Rgb) header.masks[3] = 0xFF000000;
    return header;
}

qint64 paletteEntriesOf(const DibHeader& header) {
    if (header.colourCount != 0) return header.colourCount;
    return header.bits <= 8 ? qint64{1} << header.bits : 0;
}

// Indices beyond the entries in the file show black.
using Palette = std::array<QRgb, 256>;

Palette readPalette(QByteArrayView dib, const DibHeader& header) {
    Palette palette;
    palette.fill(qRgb(0, 0, 0));
    if (header.bits > 8) return palette;
    const qint64 entries = std::min(paletteEntriesOf(header), qint64{1} << header.bits);
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 at = header.tableStart + i * header.paletteEntryBytes;
        const auto* entry = reinterpret_cast<const uchar*>(dib.data() + at);
        palette[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    return palette;
}

qint64 strideOf(qint64 width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

// The palette index of pixel x in a row of 1, 2, 4 or 8 bits a pixel, the leftmost pixel in the
// high bits of its byte.
int indexAt(const uchar* row, int x, int bits) {
    const int perByte = 8 / bits;
    const int shift = 8 - bits * (x % perByte + 1);
    return (row[x / perByte] >> shift) & ((1 << bits) - 1);
}

// Whether every pixel of the uncompressed rows indexes one of the first entries.
bool indicesBelow(qint64 entries, QByteArrayView data, const DibHeader& header) {
    const qint64 stride = strideOf(header.width, header.bits);
    for (qint64 fileRow = 0; fileRow < header.height; ++fileRow) {
        const auto* src = reinterpret_cast<const uchar*>(data.data() + fileRow * stride);
        for (int x = 0; x < header.width; ++x) {
            if (indexAt(src, x, header.bits) >= entries) return false;
        }
    }
    return true;
}

// One channel of a bit-field pixel: where it sits and how its value reaches 0..255.
class Channel {
public:
    explicit Channel(quint32 mask) {
        if (mask == 0) return;
        shift_ = std::countr_zero(mask);
        int width = std::popcount(mask);
        // Wider channels keep their top 8 bits.
        if (width > 8) {
            shift_ += width - 8;
            width = 8;
        }
        max_ = (quint32{1} << width) - 1;
        for (quint32 v = 0; v <= max_; ++v) scale_[v] = static_cast<uchar>((v * 255 + max_ / 2) / max_);
    }

    int valueOf(quint32 pixel) const { return scale_[(pixel >> shift_) & max_]; }

private:
    int shift_ = 0;
    quint32 max_ = 0;
    std::array<uchar, 256> scale_{};
};

// The decoded picture with its rows addressed in the order the file stores them.
class Canvas {
public:
    Canvas(const DibHeader& header, bool withAlpha)
        : image_(static_cast<int>(header.width), static_cast<int>(header.height),
                 withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32),
          topDown_(header.topDown) {
        if (image_.isNull()) throwBitmapNotValid();
    }

    QRgb* row(qint64 fileRow) {
        const qint64 y = topDown_ ? fileRow : image_.height() - 1 - fileRow;
        return reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
    }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QImage& image() { return image_; }

private:
    QImage image_;
    bool topDown_;
};

// Returns whether any pixel has alpha other than 0 (never, without an alpha mask).
bool decodeRows(QByteArrayView data, const DibHeader& header, const Palette& palette, Canvas& canvas) {
    const qint64 stride = strideOf(header.width, header.bits);
    const int width = canvas.width();
    const Channel red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]), alpha(header.masks[3]);
    const bool hasAlpha = header.masks[3] != 0;
    int alphaSeen = 0;
    for (qint64 fileRow = 0; fileRow < canvas.height(); ++fileRow) {
        const auto* src = reinterpret_cast<const uchar*>(data.data() + fileRow * stride);
        QRgb* dst = canvas.row(fileRow);
        if (header.bits <= 8) {
            for (int x = 0; x < width; ++x) dst[x] = palette[indexAt(src, x, header.bits)];
        } else if (header.bits == 24) {
            for (int x = 0; x < width; ++x, src += 3) dst[x] = qRgb(src[2], src[1], src[0]);
        } else {
            const int bytes = header.bits / 8;
            for (int x = 0; x < width; ++x, src += bytes) {
                const quint32 pixel = bytes == 2 ? qFromLittleEndian<quint16>(src) : qFromLittleEndian<quint32>(src);
                if (hasAlpha) {
                    const int a = alpha.valueOf(pixel);
                    alphaSeen |= a;
                    dst[x] = qRgba(red.valueOf(pixel), green.valueOf(pixel), blue.valueOf(pixel), a);
                } else {
                    dst[x] = qRgb(red.valueOf(pixel), green.valueOf(pixel), blue.valueOf(pixel));
                }
            }
        }
    }
    return alphaSeen != 0;
}

// Run-length pictures: a run of one index (RLE8) or two alternating ones (RLE4), an absolute
// run of indices padded to an even byte count, end of line, end of bitmap, and a delta that
// moves right and on to later rows. Runs that reach past the end of a row are cut there.
// Whatever the codes skip keeps palette entry 0. The data must reach the end of the bitmap or
// the last pixel; running out before is damage. Encoders skip the blank rows at the end with a
// delta onto the row past the last one, which ends the picture as an end of line there does.
void decodeRunLength(QByteArrayView data, const DibHeader& header, const Palette& palette, Canvas& canvas) {
    const bool rle4 = header.compression == Rle4;
    const int width = canvas.width();
    const qint64 height = canvas.height();
    for (qint64 row = 0; row < height; ++row) std::fill_n(canvas.row(row), width, palette[0]);

    const auto* p = reinterpret_cast<const uchar*>(data.data());
    const qint64 size = data.size();
    qint64 at = 0;
    qint64 row = 0;
    int x = 0;
    while (row < height) {
        if (size - at < 2) {
            if (row == height - 1 && x == width) return;
            throwBitmapNotValid();
        }
        const int count = p[at];
        const int code = p[at + 1];
        at += 2;
        QRgb* line = canvas.row(row);
        if (count > 0) {
            const int end = std::min(width, x + count);
            const QRgb first = palette[rle4 ? code >> 4 : code];
            const QRgb second = palette[rle4 ? code & 0x0F : code];
            for (int i = 0; x < end; ++i, ++x) line[x] = (i & 1) ? second : first;
        } else if (code == 0) {
            x = 0;
            ++row;
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            if (size - at < 2) throwBitmapNotValid();
            const int dx = p[at];
            const int dy = p[at + 1];
            at += 2;
            if (x + dx > width || row + dy > height) throwBitmapNotValid();
            x += dx;
            row += dy;
        } else {
            const qint64 bytes = rle4 ? (code + 1) / 2 : code;
            const qint64 padded = bytes + (bytes & 1);
            if (size - at < padded) throwBitmapNotValid();
            const int end = std::min(width, x + code);
            for (int i = 0; x < end; ++i, ++x) {
                const int byte = p[at + (rle4 ? i / 2 : i)];
                line[x] = palette[rle4 ? ((i & 1) ? byte & 0x0F : byte >> 4) : byte];
            }
            at += padded;
        }
    }
}

void makeOpaque(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] |= 0xFF000000;
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

// Alpha that is 0 everywhere is a picture that does not use it.
QImage finish(Canvas& canvas, bool alphaSeen) {
    QImage& image = canvas.image();
    if (!image.hasAlphaChannel()) return std::move(image);
    if (!alphaSeen) {
        makeOpaque(image);
        return std::move(image);
    }
    QImage flat = flattenOnWhite(std::move(image));
    if (flat.isNull()) throwBitmapNotValid();
    return flat;
}

void checkPaletteFits(const DibHeader& header, qint64 room) {
    if (paletteEntriesOf(header) > room / header.paletteEntryBytes) throwBitmapNotValid();
}

}  // namespace

QImage decodeBmp(QByteArrayView bytes) {
    if (bytes.size() < kFileHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') throwBitmapNotValid();
    const QByteArrayView dib = bytes.sliced(kFileHeaderBytes);
    DibHeader header = readDibHeader(dib, false);

    const qint64 pixelStart = qint64{u32(bytes, 10)} - kFileHeaderBytes;
    if (pixelStart < header.tableStart || pixelStart > dib.size()) throwBitmapNotValid();
    const qint64 paletteRoom = pixelStart - header.tableStart;
    // Writers that keep only the colours used in an OS/2 1.x palette leave its size to the room
    // before the pixels. An index beyond it then names no colour at all: the file is damaged.
    const bool shortCorePalette = header.core && header.bits <= 8 && paletteRoom / 3 < qint64{1} << header.bits;
    if (shortCorePalette) header.colourCount = paletteRoom / 3;
    if (header.bits <= 8) checkPaletteFits(header, paletteRoom);
    const Palette palette = readPalette(dib, header);
    const QByteArrayView data = dib.sliced(pixelStart);

    if (header.compression == Rle4 || header.compression == Rle8) {
        // Codes that skip pixels could claim any size on a few bytes; a real picture never does.
        const qint64 mostPixels = data.size() / 2 * kLongestRun;
        if (header.width * header.height > mostPixels) throwBitmapNotValid();
        Canvas canvas(header, false);
        decodeRunLength(data, header, palette, canvas);
        return std::move(canvas.image());
    }
    if (strideOf(header.width, header.bits) * header.height > data.size()) throwBitmapNotValid();
    if (shortCorePalette && !indicesBelow(header.colourCount, data, header)) throwBitmapNotValid();
    Canvas canvas(header, header.masks[3] != 0);
    const bool alphaSeen = decodeRows(data, header, palette, canvas);
    return finish(canvas, alphaSeen);
}

QImage decodeIconBitmap(QByteArrayView bytes) {
    const DibHeader header = readDibHeader(bytes, true);
    const qint64 room = bytes.size() - header.tableStart;
    checkPaletteFits(header, room);
    const Palette palette = readPalette(bytes, header);
    const QByteArrayView data = bytes.sliced(header.tableStart + paletteEntriesOf(header) * header.paletteEntryBytes);

    const qint64 colourBytes = strideOf(header.width, header.bits) * header.height;
    const qint64 maskBytes = strideOf(header.width, 1) * header.height;
    // A 32-bit entry may do without its mask when its alpha is used; that is known only later.
    if (colourBytes + (header.bits == 32 ? 0 : maskBytes) > data.size()) throwBitmapNotValid();
    Canvas canvas(header, header.masks[3] != 0);
    const bool alphaSeen = decodeRows(data, header, palette, canvas);
    if (alphaSeen) return finish(canvas, true);

    if (colourBytes + maskBytes > data.size()) throwBitmapNotValid();
    QImage image = finish(canvas, false);
    const auto* mask = reinterpret_cast<const uchar*>(data.data() + colourBytes);
    const qint64 maskStride = strideOf(header.width, 1);
    for (qint64 fileRow = 0; fileRow < header.height; ++fileRow, mask += maskStride) {
        const qint64 y = header.topDown ? fileRow : header.height - 1 - fileRow;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (int x = 0; x < image.width(); ++x) {
            if (mask[x / 8] & (0x80 >> (x % 8))) line[x] = qRgb(255, 255, 255);
        }
    }
    return image;
}

}  // namespace vm
