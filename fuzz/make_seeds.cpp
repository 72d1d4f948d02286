// Writes the fuzz seeds (small BMP and icon files of every kind the decoders read) into
// fuzz/seeds/bmp and fuzz/seeds/ico, from the byte builders the decoder tests use.
// Built and run from the repository root (not part of the CMake build):
//   g++ -std=c++20 -fPIC -I. $(pkg-config --cflags Qt6Gui) fuzz/make_seeds.cpp $(pkg-config --libs Qt6Gui) \
//     -o build-fuzz/make_seeds && build-fuzz/make_seeds

#include "tests/picture/bitmap_builders.h"

#include <QBuffer>
#include <QFile>

#include <cstdio>
#include <vector>

namespace {

using namespace vm::test;
using Rows = std::vector<std::vector<std::uint32_t>>;

const std::vector<QRgb> kPalette = {qRgb(255, 128, 0), qRgb(255, 255, 255), qRgb(255, 0, 0),   qRgb(0, 255, 0),
                                    qRgb(0, 0, 255),   qRgb(255, 255, 0),   qRgb(0, 255, 255), qRgb(255, 0, 255)};

Rows indices(int width, int height, int colours) {
    Rows rows(height, std::vector<std::uint32_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) rows[y][x] = (x + 2 * y) % colours;
    }
    return rows;
}

Rows pixels(int width, int height, std::uint32_t seed) {
    Rows rows(height, std::vector<std::uint32_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) rows[y][x] = seed * std::uint32_t(x * 7 + y * 13 + 1);
    }
    return rows;
}

std::vector<QRgb> palette(int entries) {
    return std::vector<QRgb>(kPalette.begin(), kPalette.begin() + entries);
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray iconDib(int bits, const Rows& colour, bool withMask, std::vector<QRgb> table = {},
                   std::vector<std::uint32_t> masks = {}, std::uint32_t compression = BiRgb) {
    const int width = int(colour[0].size()), height = int(colour.size());
    QByteArray data = packRows(colour, bits);
    if (withMask) data += packRows(indices(width, height, 2), 1);
    return dibBytes({40, width, 2 * height, std::uint16_t(bits), compression, std::uint32_t(table.size()),
                     std::move(table), std::move(masks), data});
}

void write(const char* folder, const char* name, const QByteArray& bytes) {
    QFile file(QStringLiteral("fuzz/seeds/%1/%2").arg(QLatin1String(folder), QLatin1String(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s/%s\n", folder, name);
        std::exit(1);
    }
}

}  // namespace

int main() {
    write("bmp", "core_4bit.bmp", bmpFile({12, 5, 3, 4, BiRgb, 0, palette(8), {}, packRows(indices(5, 3, 8), 4)}));
    write("bmp", "core_24bit.bmp", bmpFile({12, 3, 2, 24, BiRgb, 0, {}, {}, packRows(pixels(3, 2, 0x10203), 24)}));
    write("bmp", "1bit.bmp", bmpFile({40, 9, 2, 1, BiRgb, 2, palette(2), {}, packRows(indices(9, 2, 2), 1)}));
    write("bmp", "2bit_no_count.bmp", bmpFile({40, 5, 2, 2, BiRgb, 0, palette(4), {}, packRows(indices(5, 2, 4), 2)}));
    write("bmp", "8bit_top_down.bmp",
          bmpFile({40, 5, -3, 8, BiRgb, 8, palette(8), {}, packRows(indices(5, 3, 8), 8, true)}));
    write("bmp", "rle8.bmp",
          bmpFile({40, 6, 3, 8, BiRle8, 8, palette(8), {}, bytesOf({3, 2, 0, 3, 4, 5, 6, 0, 0, 0, 2, 3,
                                                                    0, 2, 1, 0, 1, 7, 0, 0, 8, 1, 0, 1})}));
    write("bmp", "rle4.bmp",
          bmpFile({40, 7, 3, 4, BiRle4, 8, palette(8), {}, bytesOf({5,    0x23, 0, 2, 2, 0, 0, 0,    0, 3,
                                                                    0x45, 0x60, 0, 2, 1, 1, 2, 0x77, 0, 1})}));
    write("bmp", "16bit_555.bmp", bmpFile({40, 3, 2, 16, BiRgb, 0, {}, {}, packRows(pixels(3, 2, 0x1234), 16)}));
    write("bmp", "16bit_565_v3.bmp",
          bmpFile({56, 3, 2, 16, BiBitFields, 0, {}, {0xF800, 0x07E0, 0x001F}, packRows(pixels(3, 2, 0x4321), 16)}));
    write(
        "bmp", "16bit_4444_v3.bmp",
        bmpFile(
            {56, 3, 2, 16, BiBitFields, 0, {}, {0x0F00, 0x00F0, 0x000F, 0xF000}, packRows(pixels(3, 2, 0x1111), 16)}));
    write("bmp", "32bit.bmp", bmpFile({40, 3, 2, 32, BiRgb, 0, {}, {}, packRows(pixels(3, 2, 0x01020304), 32)}));
    write("bmp", "32bit_alpha_v4.bmp",
          bmpFile({108,
                   3,
                   2,
                   32,
                   BiBitFields,
                   0,
                   {},
                   {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                   packRows(pixels(3, 2, 0x11223344), 32)}));
    write("bmp", "32bit_alphabitfields.bmp",
          bmpFile({40,
                   3,
                   2,
                   32,
                   BiAlphaBitFields,
                   0,
                   {},
                   {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
                   packRows(pixels(3, 2, 0x0A0B0C0D), 32)}));
    write("bmp", "8bit_v5.bmp", bmpFile({124, 4, 2, 8, BiRgb, 8, palette(8), {}, packRows(indices(4, 2, 8), 8)}));

    const Rows argb = pixels(4, 3, 0x40302010);
    write("ico", "1bit.ico", icoFile({{9, 2, 1, iconDib(1, indices(9, 2, 2), true, palette(2))}}));
    write("ico", "4bit.ico", icoFile({{5, 3, 4, iconDib(4, indices(5, 3, 8), true, palette(8))}}));
    write("ico", "8bit.ico", icoFile({{5, 3, 8, iconDib(8, indices(5, 3, 8), true, palette(8))}}));
    write("ico", "24bit.ico", icoFile({{3, 2, 24, iconDib(24, pixels(3, 2, 0x10203), true)}}));
    write("ico", "32bit_alpha.ico", icoFile({{4, 3, 32, iconDib(32, argb, true)}}));
    write("ico", "32bit_no_mask.ico", icoFile({{4, 3, 32, iconDib(32, argb, false)}}));
    write("ico", "32bit_zero_alpha.ico", icoFile({{4, 3, 32, iconDib(32, pixels(4, 3, 0x00010203), true)}}));
    write("ico", "16bit_565.ico",
          icoFile({{3, 2, 16, iconDib(16, pixels(3, 2, 0x4321), true, {}, {0xF800, 0x07E0, 0x001F}, BiBitFields)}}));
    QImage rgba(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) rgba.setPixel(x, y, qRgba(60 * x, 80 * y, 200, 85 * x));
    }
    write("ico", "png_rgba.ico", icoFile({{4, 3, 32, png(rgba)}}));
    QImage grey(5, 2, QImage::Format_Grayscale8);
    grey.fill(128);
    write("ico", "png_grey.ico", icoFile({{5, 2, 8, png(grey)}}));
    write("ico", "png_text.ico",
          icoFile({{1, 1, 8,
                    kPngSignature + pngHeaderChunk(1, 1, 0) + pngChunk("tEXt", QByteArray("Comment\0hi", 10)) +
                        pngChunk("IDAT", storedZlib(bytesOf({0, 0x80}))) + pngChunk("IEND", {})}}));
    // Two 32-bit sizes whose product overflows: once found by fuzzing.
    write("ico", "png_size_overflow.ico",
          icoFile({{1, 1, 8,
                    kPngSignature + pngHeaderChunk(0xFFFFFFFF, 0xFFFFFFFF, 0) +
                        pngChunk("IDAT", storedZlib(bytesOf({0, 0x80}))) + pngChunk("IEND", {})}}));
    write("ico", "two_entries.ico",
          icoFile({{3, 2, 24, iconDib(24, pixels(3, 2, 0x10203), true)}, {4, 3, 32, iconDib(32, argb, true)}}));
    write("ico", "cursor.cur", icoFile({{5, 3, 0, iconDib(4, indices(5, 3, 8), true, palette(8))}}, 2));
    return 0;
}
