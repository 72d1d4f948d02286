#pragma once

// BMP, icon and PNG files built byte by byte, field by field as given, so that a test can state
// any combination, damaged ones included. Shared by the decoder tests and the fuzz seeds.

#include "core/messages.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vm::test {

inline void appendLe16(QByteArray& out, std::uint16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void appendLe32(QByteArray& out, std::uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

inline void appendBe32(QByteArray& out, std::uint32_t v) {
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

inline QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

// What a decoder says of a damaged file and of one too large to open.
inline const std::string kNotValid = message::kPictureDamaged.toStdString();
inline const std::string kTooLarge = message::kPictureTooLarge.toStdString();

// The colours the decoder tests draw with, and a picture given as rows of them.
using Colours = std::vector<std::vector<QRgb>>;
inline constexpr QRgb kWhite = qRgb(255, 255, 255);
inline constexpr QRgb kBlack = qRgb(0, 0, 0);
inline constexpr QRgb kRed = qRgb(255, 0, 0);
inline constexpr QRgb kGreen = qRgb(0, 255, 0);
inline constexpr QRgb kBlue = qRgb(0, 0, 255);
inline constexpr QRgb kYellow = qRgb(255, 255, 0);

inline QImage pictureOf(const Colours& rows) {
    QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, rows[y][x]);
    }
    return image;
}

// A file with one field overwritten, to damage it in one place.
inline QByteArray withLe32(QByteArray bytes, int at, std::uint32_t value) {
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

inline QByteArray withLe16(QByteArray bytes, int at, std::uint16_t value) {
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

// A device-independent bitmap: information header, masks, palette and pixel data.
struct Dib {
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows top-down
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t colourCount = 0;
    std::vector<QRgb> palette;         // B G R 0 each, or B G R with the 12-byte header
    std::vector<std::uint32_t> masks;  // inside a header of 52 bytes or more, else after it
    QByteArray pixels;                 // whatever follows the palette
};

enum : std::uint32_t { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitFields = 3, BiAlphaBitFields = 6 };

inline QByteArray headerOf(const Dib& d) {
    QByteArray out;
    appendLe32(out, d.headerSize);
    if (d.headerSize == 12) {
        appendLe16(out, static_cast<std::uint16_t>(d.width));
        appendLe16(out, static_cast<std::uint16_t>(d.height));
        appendLe16(out, 1);
        appendLe16(out, d.bits);
        return out;
    }
    appendLe32(out, static_cast<std::uint32_t>(d.width));
    appendLe32(out, static_cast<std::uint32_t>(d.height));
    appendLe16(out, 1);
    appendLe16(out, d.bits);
    appendLe32(out, d.compression);
    appendLe32(out, static_cast<std::uint32_t>(d.pixels.size()));
    appendLe32(out, 2835);
    appendLe32(out, 2835);
    appendLe32(out, d.colourCount);
    appendLe32(out, 0);
    // A short OS/2 2.x header carries its first fields only.
    if (d.headerSize < 40) {
        out.truncate(d.headerSize);
        return out;
    }
    if (d.headerSize >= 52) {
        for (std::size_t i = 0; i < 4 && out.size() + 4 <= qsizetype(d.headerSize); ++i)
            appendLe32(out, i < d.masks.size() ? d.masks[i] : 0);
    }
    if (d.headerSize >= 108) appendLe32(out, 0x73524742);  // "sRGB"
    while (out.size() < qsizetype(d.headerSize)) out.append('\0');
    return out;
}

inline QByteArray tablesOf(const Dib& d) {
    QByteArray out;
    if (d.headerSize < 52) {
        for (std::uint32_t mask : d.masks) appendLe32(out, mask);
    }
    for (QRgb c : d.palette) {
        out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        if (d.headerSize != 12) out.append('\0');
    }
    return out;
}

// The bitmap as an icon entry stores it, without a file header.
inline QByteArray dibBytes(const Dib& d) {
    return headerOf(d) + tablesOf(d) + d.pixels;
}

// A whole .bmp file; the pixel offset points just past the palette unless given.
inline QByteArray bmpFile(const Dib& d, std::int64_t pixelOffset = -1) {
    const QByteArray dib = headerOf(d) + tablesOf(d);
    const std::uint32_t offset = pixelOffset >= 0 ? std::uint32_t(pixelOffset) : std::uint32_t(14 + dib.size());
    QByteArray file("BM");
    appendLe32(file, std::uint32_t(14 + dib.size() + d.pixels.size()));
    appendLe32(file, 0);
    appendLe32(file, offset);
    return file + dib + d.pixels;
}

// Rows given top to bottom, one value per pixel (a palette index or a packed pixel), stored
// bottom-up unless topDown, each padded to 4 bytes. 24-bit values are 0xRRGGBB.
inline QByteArray packRows(const std::vector<std::vector<std::uint32_t>>& rows, int bits, bool topDown = false) {
    QByteArray out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[topDown ? i : rows.size() - 1 - i];
        QByteArray packed;
        if (bits <= 8) {
            int used = 0, acc = 0;
            for (std::uint32_t v : row) {
                acc = acc << bits | int(v);
                used += bits;
                if (used == 8) {
                    packed.append(char(acc));
                    used = acc = 0;
                }
            }
            if (used) packed.append(char(acc << (8 - used)));
        } else {
            for (std::uint32_t v : row) {
                if (bits == 16) appendLe16(packed, std::uint16_t(v));
                if (bits == 24) packed.append(char(v)).append(char(v >> 8)).append(char(v >> 16));
                if (bits == 32) appendLe32(packed, v);
            }
        }
        while (packed.size() % 4) packed.append('\0');
        out += packed;
    }
    return out;
}

// ---- icons ----

struct IconEntry {
    int width;  // as the directory states it; 256 is stored as 0
    int height;
    int bits;
    QByteArray data;
};

// The directory, then every entry's data in order.
inline QByteArray icoFile(const std::vector<IconEntry>& entries, std::uint16_t type = 1) {
    QByteArray out;
    appendLe16(out, 0);
    appendLe16(out, type);
    appendLe16(out, std::uint16_t(entries.size()));
    std::uint32_t offset = std::uint32_t(6 + 16 * entries.size());
    for (const IconEntry& e : entries) {
        out.append(char(e.width & 0xFF)).append(char(e.height & 0xFF)).append('\0').append('\0');
        appendLe16(out, 1);
        appendLe16(out, std::uint16_t(e.bits));
        appendLe32(out, std::uint32_t(e.data.size()));
        appendLe32(out, offset);
        offset += std::uint32_t(e.data.size());
    }
    for (const IconEntry& e : entries) out += e.data;
    return out;
}

// The 1-bit transparency mask of an icon entry, rows given top to bottom (1: transparent).
inline QByteArray iconMask(const std::vector<std::vector<std::uint32_t>>& rows) {
    return packRows(rows, 1);
}

// ---- PNG chunks ----

inline std::uint32_t crc32Of(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

inline const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// One chunk; its length field states declaredLength when given, else the data's own length.
inline QByteArray pngChunk(const char* type, const QByteArray& data, std::int64_t declaredLength = -1) {
    QByteArray out;
    appendBe32(out, std::uint32_t(declaredLength >= 0 ? declaredLength : data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out += typed;
    appendBe32(out, crc32Of(typed));
    return out;
}

// 8 bits per sample of the colour type (0 grey, 2 RGB, 6 RGBA), deflate, no interlace.
inline QByteArray pngHeaderChunk(std::uint32_t width, std::uint32_t height, int colourType = 6) {
    QByteArray ihdr;
    appendBe32(ihdr, width);
    appendBe32(ihdr, height);
    ihdr.append(bytesOf({8, colourType, 0, 0, 0}));
    return pngChunk("IHDR", ihdr);
}

// The zlib stream of the given bytes in one stored (uncompressed) block.
inline QByteArray storedZlib(const QByteArray& raw) {
    QByteArray out = bytesOf({0x78, 0x01, 0x01});
    appendLe16(out, std::uint16_t(raw.size()));
    appendLe16(out, std::uint16_t(~raw.size()));
    out += raw;
    std::uint32_t a = 1, b = 0;
    for (char c : raw) {
        a = (a + std::uint8_t(c)) % 65521;
        b = (b + a) % 65521;
    }
    appendBe32(out, b << 16 | a);
    return out;
}

}  // namespace vm::test
