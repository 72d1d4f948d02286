/*
 * Holds decodeBmp to exact pixels on BMP files built in memory, and to an exact error message on
 * damaged ones. Small builders pair each file with the picture it must give, and validCases
 * gathers them; the pixel test and the truncation test both walk that table. damagedCases pairs
 * broken files with their error in the same way. A shorter table is compared with Qt's own reader,
 * and the last test adds limits on time and memory for files that claim a huge picture.
 */
#include "picture/bmp_decoder.h"

#include "tests/picture/bitmap_builders.h"
#include "tests/picture/codec_test_pictures.h"
#include "tests/picture/peak_memory.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>

#include <climits>
#include <vector>

namespace vm {
namespace {

using test::BiAlphaBitFields;
using test::BiBitFields;
using test::BiRgb;
using test::BiRle4;
using test::BiRle8;
using test::bmpFile;
using test::bytesOf;
using test::Colours;
using test::Dib;
using test::errorOf;
using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kNotValid;
using test::kRed;
using test::kTooLarge;
using test::kWhite;
using test::packRows;
using test::pictureOf;
using test::withLe16;
using test::withLe32;

using Rows = std::vector<std::vector<std::uint32_t>>;

const QRgb kOrange = qRgb(255, 128, 0);

// Entry 0 is orange, so that pixels a run-length picture skips show it and nothing else does
// by chance.
const std::vector<QRgb> kPalette = {kOrange,
                                    kWhite,
                                    kRed,
                                    kGreen,
                                    kBlue,
                                    qRgb(255, 255, 0),
                                    qRgb(0, 255, 255),
                                    qRgb(255, 0, 255),
                                    qRgb(128, 128, 128),
                                    qRgb(128, 0, 0),
                                    qRgb(0, 128, 0),
                                    qRgb(0, 0, 128),
                                    qRgb(128, 128, 0),
                                    qRgb(0, 128, 128),
                                    qRgb(128, 0, 128),
                                    qRgb(192, 192, 192)};

// The first 16 entries come from kPalette and later ones are computed, so entry 20 is (20, 235,
// 10). The pixels from indexRows stay below 16; the later entries are there to give the palette
// its length in the file.
std::vector<QRgb> paletteOf(int entries) {
    std::vector<QRgb> palette;
    palette.reserve(std::size_t(entries));
    for (int i = 0; i < entries; ++i)
        palette.push_back(i < int(kPalette.size()) ? kPalette[i] : qRgb(i, 255 - i, i / 2));
    return palette;
}

// 5 x 3: odd, so that rows of every depth need padding.
Rows indexRows(int colours) {
    Rows rows(3, std::vector<std::uint32_t>(5));
    for (int y = 0; y < 3; ++y) {
        // Each row starts two indices further on. With 16 colours the rows are 1 to 5, 3 to 7 and
        // 5 to 9, so a picture decoded upside down differs, and index 0 is not used. Other cases
        // rely on the highest index being 9, so a change here moves their palette limits too.
        for (int x = 0; x < 5; ++x) rows[y][x] = (x + 2 * y + 1) % colours;
    }
    return rows;
}

// An index past the end of the palette is expected to show black. With a palette of three entries,
// index 2 is red and indices 3 to 9 are black.
Colours coloursOf(const Rows& indices, const std::vector<QRgb>& palette) {
    Colours out;
    for (const auto& row : indices) {
        out.emplace_back();
        for (std::uint32_t i : row) out.back().push_back(i < palette.size() ? palette[i] : kBlack);
    }
    return out;
}

// Every pixel that differs, as text, so that a failure shows where.
std::string differences(const QImage& actual, const QImage& expected) {
    // Returns early because the loops read both pictures at the same coordinates, which is valid
    // only when the sizes match. Equal pictures give an empty string, which is what the tests
    // compare with.
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2").arg(actual.width()).arg(actual.height()).toStdString();
    QString out;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                out += QStringLiteral("(%1,%2) %3 not %4; ")
                           .arg(x)
                           .arg(y)
                           .arg(QColor(actual.pixel(x, y)).name(), QColor(expected.pixel(x, y)).name());
            }
        }
    }
    return out.toStdString();
}

// The expected rows run from top to bottom, whichever way the file stores them.
struct Valid {
    const char* name;
    QByteArray file;
    Colours expected;
};

// The header states colourCount while the file holds paletteEntries, and the two are given apart
// so that a case can leave the count at 0 and still write a full palette. A 12-byte header has no
// field for the count, so there the argument has no effect. Turning topDown on changes the sign of
// the height and the order of the packed rows together, so the expected picture stays the same.
Valid paletted(const char* name, std::uint32_t headerSize, int bits, std::uint32_t colourCount, int paletteEntries,
               bool topDown = false) {
    // At most 16 indices are used: 1 bit gives 2, 2 bits give 4, and 4 and 8 bits both give 16.
    // The limit depends on the depth and not on the palette, so a palette that is too short is met
    // by indices beyond it.
    const Rows indices = indexRows(std::min(1 << bits, 16));
    const std::vector<QRgb> palette = paletteOf(paletteEntries);
    Dib d{headerSize,
          5,
          topDown ? -3 : 3,
          std::uint16_t(bits),
          BiRgb,
          colourCount,
          palette,
          {},
          packRows(indices, bits, topDown)};
    return {name, bmpFile(d), coloursOf(indices, palette)};
}

// Rows of 5 pixels; the colours that a 5-5-5 or 5-6-5 picture shows for them.
const Rows k555Pixels = {{0x7C00 | 0x8000, 0x03E0, 0x001F, 0x7FFF, (16 << 10) | (3 << 5) | 31},
                         {0x0000, 0x8000, 0x4210, 0x7C1F, 0x03FF}};
// Five bits are scaled to eight by value x 255 / 31, rounded: 16 gives 131.6, so 132, and 3 gives
// 24.7, so 25. Repeating the high bits instead would give 24 for the 3, so this pixel tells the
// two methods apart. The pixels with 0x8000 set must look the same as without it.
const Colours k555Colours = {{kRed, kGreen, kBlue, kWhite, qRgb(132, 25, 255)},
                             {kBlack, kBlack, qRgb(132, 132, 132), qRgb(255, 0, 255), qRgb(0, 255, 255)}};
const Rows k565Pixels = {{0xF800, 0x07E0, 0x001F, 0xFFFF, (16 << 11) | (11 << 5) | 3},
                         {0x0000, 0x8410, 0xF81F, 0x07FF, 0xFFE0}};
// Green has six bits here and is scaled by 255 / 63: 11 gives 44.5, so 45, and 32 gives 129.5, so
// 130. Red and blue keep the five-bit scale, so 0x8410, which is 16, 32 and 16, shows as 132, 130,
// 132.
const Colours k565Colours = {{kRed, kGreen, kBlue, kWhite, qRgb(132, 45, 25)},
                             {kBlack, qRgb(132, 130, 132), qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 0)}};
const std::vector<std::uint32_t> k565Masks = {0xF800, 0x07E0, 0x001F};
// Masks are listed in the order the file stores them: red, green, blue, then alpha when there is
// one.
const std::vector<std::uint32_t> k4444Masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
const std::vector<std::uint32_t> kArgbMasks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

// The builder places the masks by header size: inside a header of 52 bytes or more, after a
// shorter one. They are written whatever the compression says, so a case can store masks that the
// decoder has to ignore. The height is positive, so the rows given top to bottom are stored
// bottom-up.
Valid bitFields(const char* name, std::uint32_t headerSize, int bits, std::uint32_t compression,
                std::vector<std::uint32_t> masks, const Rows& pixels, const Colours& expected) {
    Dib d{headerSize, int(pixels[0].size()), int(pixels.size()),    std::uint16_t(bits), compression, 0,
          {},         std::move(masks),      packRows(pixels, bits)};
    return {name, bmpFile(d), expected};
}

// The depth follows from the compression, 8 bits for BiRle8 and 4 otherwise. The codes go into the
// file exactly as given, with nothing added at the end, so a case without an end code really lacks
// one.
Valid runLength(const char* name, int width, int height, std::uint32_t compression, const QByteArray& data,
                const Colours& expected) {
    Dib d{40, width, height, std::uint16_t(compression == BiRle8 ? 8 : 4), compression, 16, kPalette, {}, data};
    return {name, bmpFile(d), expected};
}

// Pixels skipped by a delta, an end of line or the end of the bitmap take palette entry 0:
// the orange below, never what the memory held.
std::vector<Valid> runLengthCases() {
    // These letters stand for palette entries 0 and 2 to 7 in order, so a code byte can be matched
    // with its colour: 0x02 is r, 0x07 is m.
    const QRgb o = kOrange, r = kRed, g = kGreen, b = kBlue, y = kPalette[5], c = kPalette[6], m = kPalette[7];
    std::vector<Valid> cases;
    // In the bottom row, 03 02 draws three red pixels and 00 03 copies the next three indices,
    // followed by a 00 that pads the odd run to two bytes. In the middle row, 00 02 01 00 moves
    // one pixel right and leaves orange behind. In the top row, 08 01 asks for eight white pixels
    // where six fit, and the other two are dropped without an error.
    cases.push_back(
        runLength("RLE8: runs, an odd absolute run, a delta, end of line, a run cut at the row's end", 6, 3, BiRle8,
                  bytesOf({0x03, 0x02, 0x00, 0x03, 0x04, 0x05, 0x06, 0x00, 0x00, 0x00,  // bottom row
                           0x02, 0x03, 0x00, 0x02, 0x01, 0x00, 0x01, 0x07, 0x00, 0x00,  // middle row
                           0x08, 0x01, 0x00, 0x01}),                                    // top row, end
                  {{kWhite, kWhite, kWhite, kWhite, kWhite, kWhite}, {g, g, o, m, o, o}, {r, r, r, b, y, c}}));
    // In 05 23 the two halves of the second byte take turns, giving indices 2, 3, 2, 3, 2. The
    // absolute run 00 03 45 60 holds three indices in two bytes, so it needs no padding. It ends
    // at column 3, and the delta 01 01 goes to column 4 of the top row, where 02 77 draws two
    // pixels.
    cases.push_back(runLength("RLE4: alternating runs, deltas within and across rows, end of bitmap", 7, 3, BiRle4,
                              bytesOf({0x05, 0x23, 0x00, 0x02, 0x02, 0x00, 0x00, 0x00,  // bottom row
                                       0x00, 0x03, 0x45, 0x60, 0x00, 0x02, 0x01, 0x01,  // middle row, then to the top
                                       0x02, 0x77, 0x00, 0x01}),
                              {{o, o, o, o, m, m, o}, {b, y, c, o, o, o, o}, {r, g, r, g, r, o, o}}));
    cases.push_back(runLength("RLE4: end of bitmap at once leaves everything entry 0", 3, 2, BiRle4,
                              bytesOf({0x00, 0x01}), {{o, o, o}, {o, o, o}}));
    // With a negative height the first row of codes is the top row, so the red run lands above the
    // green pixel.
    cases.push_back(runLength("RLE8, top-down", 2, -2, BiRle8,
                              bytesOf({0x02, 0x02, 0x00, 0x00, 0x01, 0x03, 0x00, 0x01}), {{r, r}, {g, o}}));
    cases.push_back(runLength("RLE8 that ends with the last pixel, without an end code", 2, 1, BiRle8,
                              bytesOf({0x02, 0x04}), {{b, b}}));
    // Index 0xC8 is 200, while the palette holds 16 entries.
    cases.push_back(runLength("RLE8 index beyond the palette is black", 2, 1, BiRle8,
                              bytesOf({0x01, 0x03, 0x01, 0xC8, 0x00, 0x01}), {{g, kBlack}}));
    // Encoders skip the rows left blank at the top with a delta onto the row past the last one.
    cases.push_back(runLength("RLE8: the last delta moves just past the top row, then the end code", 4, 3, BiRle8,
                              bytesOf({0x04, 0x02, 0x00, 0x00,              // bottom row, end of line
                                       0x02, 0x03, 0x00, 0x02, 0x01, 0x02,  // middle row, then past the top
                                       0x00, 0x01}),
                              {{o, o, o, o}, {g, g, o, o}, {r, r, r, r}}));
    // After 01 60 the position is column 1 of the top row. The delta 02 01 takes it to column 3,
    // which equals the width, and to row 2, which equals the height. That is the furthest a delta
    // may go, and a missing end code after it is accepted.
    cases.push_back(runLength("RLE4: the last delta moves just past the top row and the data ends", 3, 2, BiRle4,
                              bytesOf({0x03, 0x45, 0x00, 0x00, 0x01, 0x60, 0x00, 0x02, 0x02, 0x01}),
                              {{c, o, o}, {b, y, b}}));
    // Two codes of 255 pixels each fill exactly the most the data can encode.
    cases.push_back(runLength("RLE8 at the bound: 510 pixels from 4 bytes", 510, 1, BiRle8,
                              bytesOf({0xFF, 0x01, 0xFF, 0x01}), {std::vector<QRgb>(510, kWhite)}));
    return cases;
}

// Forms that OS/2 programs write.
std::vector<Valid> os2Cases() {
    // The header size decides which fields exist. A header of 16 bytes ends after the depth, so
    // compression and colour count are taken as 0, and 4 bits then mean 16 entries. A header of 36
    // bytes ends just after the colour count, so the stated 12 applies; the pixels use indices up
    // to 9 and stay within it.
    std::vector<Valid> cases = {
        paletted("8 bits, 64-byte OS/2 2.x header", 64, 8, 16, 16),
        paletted("1 bit, 64-byte OS/2 2.x header, no colour count", 64, 1, 0, 2),
        paletted("4 bits, 16-byte OS/2 2.x header: no compression, no colour count", 16, 4, 0, 16),
        paletted("8 bits, 36-byte OS/2 2.x header, up to the colour count", 36, 8, 12, 12),
        paletted("4 bits, 44-byte OS/2 2.x header, top-down", 44, 4, 0, 16, true),
    };
    const Rows rgb = {{0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x123456}};
    // Twenty bytes end just after the compression field, so the pixels begin at 14 + 20 = 34.
    cases.push_back({"24 bits, 20-byte OS/2 2.x header",
                     bmpFile({20, 5, 1, 24, BiRgb, 0, {}, {}, packRows(rgb, 24)}),
                     {{kRed, kGreen, kBlue, qRgb(128, 128, 128), qRgb(0x12, 0x34, 0x56)}}});
    const QRgb o = kOrange, w = kWhite, r = kRed, g = kGreen;
    cases.push_back(
        {"RLE8, 64-byte OS/2 2.x header",
         bmpFile({64, 3, 2, 8, BiRle8, 4, paletteOf(4), {}, bytesOf({0x03, 0x02, 0x00, 0x00, 0x01, 0x03, 0x00, 0x01})}),
         {{g, o, o}, {r, r, r}}});
    // Twenty-four bytes reach past the compression but not to the colour count: the run lengths
    // must be recognised, and the palette has the full 16 entries. The code 03 12 gives indices 1,
    // 2, 1.
    cases.push_back({"RLE4, 24-byte OS/2 2.x header",
                     bmpFile({24, 3, 1, 4, BiRle4, 0, paletteOf(16), {}, bytesOf({0x03, 0x12, 0x00, 0x01})}),
                     {{w, r, w}}});

    // A 12-byte header states no colour count: the palette ends where the pixels begin.
    const Rows nineColours = indexRows(16);  // indices 1 to 9
    // The pixels begin at 14 + 12 + 30 = 56, which leaves 30 bytes for the palette, or 10 entries
    // of 3 bytes. Index 9 is the last one that fits.
    cases.push_back({"4 bits, 12-byte OS/2 header, a palette of the 10 colours used",
                     bmpFile({12, 5, 3, 4, BiRgb, 0, paletteOf(10), {}, packRows(nineColours, 4)}),
                     coloursOf(nineColours, paletteOf(10))});
    {
        // 16 entries and 2 bytes that make no entry.
        Dib d{12, 5, 3, 8, BiRgb, 0, paletteOf(16), {}, QByteArray(2, '\x5A') + packRows(nineColours, 8)};
        // The offset leaves 50 bytes after the header: 16 entries of 3 bytes and a remainder of 2,
        // which must be skipped without an error.
        cases.push_back({"8 bits, 12-byte OS/2 header, 16 colours, then a gap", bmpFile(d, 14 + 12 + 48 + 2),
                         coloursOf(nineColours, paletteOf(16))});
    }
    return cases;
}

// A case added here is also cut at every length by the truncation test, so its file should be
// small and must not decode to a wrong picture when its end is missing.
std::vector<Valid> validCases() {
    // Where a count of 0 stands beside a full palette, the decoder has to work out the size from
    // the depth. The count of 300 makes the palette 1200 bytes long, so the pixels start at 14 +
    // 40 + 1200 = 1254.
    std::vector<Valid> cases = {
        paletted("1 bit, 12-byte OS/2 header", 12, 1, 0, 2),
        paletted("4 bits, 12-byte OS/2 header", 12, 4, 0, 16),
        paletted("8 bits, 12-byte OS/2 header", 12, 8, 0, 256),
        paletted("1 bit", 40, 1, 2, 2),
        paletted("2 bits, no colour count", 40, 2, 0, 4),
        paletted("4 bits", 40, 4, 16, 16),
        paletted("4 bits, three colours: the other indices are black", 40, 4, 3, 3),
        paletted("8 bits, no colour count means 256", 40, 8, 0, 256),
        paletted("8 bits, a count above 256 that the file holds", 40, 8, 300, 300),
        paletted("8 bits, top-down", 40, 8, 16, 16, true),
        paletted("8 bits, 52-byte header", 52, 8, 16, 16),
        paletted("8 bits, 56-byte header", 56, 8, 16, 16),
        paletted("8 bits, 108-byte header", 108, 8, 16, 16),
        paletted("4 bits, 124-byte header, top-down", 124, 4, 0, 16, true),
    };

    // Five pixels of 3 bytes make 15, so each stored row carries one byte of padding. A decoder
    // that forgot it would shift the row stored second.
    const Rows rgb = {{0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x123456}, {0, 0xFFFFFF, 0xFF00FF, 0x00FFFF, 0xFFFF00}};
    const Colours rgbColours = {{kRed, kGreen, kBlue, qRgb(128, 128, 128), qRgb(0x12, 0x34, 0x56)},
                                {kBlack, kWhite, qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 0)}};
    cases.push_back(
        {"24 bits, 12-byte OS/2 header", bmpFile({12, 5, 2, 24, BiRgb, 0, {}, {}, packRows(rgb, 24)}), rgbColours});
    cases.push_back({"24 bits", bmpFile({40, 5, 2, 24, BiRgb, 0, {}, {}, packRows(rgb, 24)}), rgbColours});
    cases.push_back(
        {"24 bits, top-down", bmpFile({40, 5, -2, 24, BiRgb, 0, {}, {}, packRows(rgb, 24, true)}), rgbColours});
    // A palette in a true-colour file only helps displays of few colours; the pixels are read
    // at the pixel offset, past it.
    cases.push_back({"24 bits with an optional palette",
                     bmpFile({40, 5, 2, 24, BiRgb, 2, {kBlack, kWhite}, {}, packRows(rgb, 24)}), rgbColours});
    {
        // Bytes between the palette and the pixels are skipped.
        Dib d{40, 5, 3, 4, BiRgb, 16, kPalette, {}, QByteArray(6, '\x5A') + packRows(indexRows(16), 4)};
        // The palette ends at 14 + 40 + 64 = 118 and the pixels begin at 124, so reading on
        // directly from the palette would take the filler for pixels.
        cases.push_back(
            {"4 bits, pixels after a gap", bmpFile(d, 14 + 40 + 64 + 6), coloursOf(indexRows(16), kPalette)});
    }

    cases.push_back(bitFields("16 bits, 5-5-5; the top bit is unused", 40, 16, BiRgb, {}, k555Pixels, k555Colours));
    // If the stored masks were used, the first pixel, 0xFC00, would split into red 31 and green 32
    // and show as (255, 130, 0) instead of red.
    cases.push_back(bitFields("16 bits, 52-byte header without bit fields ignores its masks", 52, 16, BiRgb, k565Masks,
                              k555Pixels, k555Colours));
    // Here three masks of 4 bytes lie between the header and the pixels, which start at 14 + 40 +
    // 12 = 66. In the next case the masks are part of the 52-byte header, and the pixels start at
    // 66 as well.
    cases.push_back(bitFields("16 bits, 5-6-5 masks after a 40-byte header", 40, 16, BiBitFields, k565Masks, k565Pixels,
                              k565Colours));
    cases.push_back(
        bitFields("16 bits, 5-6-5 in a 52-byte header", 52, 16, BiBitFields, k565Masks, k565Pixels, k565Colours));
    cases.push_back(
        bitFields("16 bits, 5-6-5 in a 56-byte header", 56, 16, BiBitFields, k565Masks, k565Pixels, k565Colours));
    // An alpha mask above the 16 bits a pixel has selects nothing.
    cases.push_back(bitFields("16 bits, 5-6-5 in a 108-byte header, alpha mask beyond the pixel", 108, 16, BiBitFields,
                              {0xF800, 0x07E0, 0x001F, 0xFF000000}, k565Pixels, k565Colours));
    // Four bits are scaled by 255 / 15 = 17, so 7 becomes 119.
    cases.push_back(bitFields("16 bits, 4-4-4-4 in a 56-byte header, opaque", 56, 16, BiBitFields, k4444Masks,
                              {{0xFF00, 0xF0F0, 0xF00F, 0xF777, 0xFFFF}},
                              {{kRed, kGreen, kBlue, qRgb(119, 119, 119), kWhite}}));
    // Alpha that is 0 in every pixel counts as unused, and the picture shows in full colour
    // instead of vanishing into white. This depends on the whole picture: a single pixel with some
    // alpha, as in the next case, makes the same 0x0F00 come out white.
    cases.push_back(bitFields("16 bits, 4-4-4-4 in a 56-byte header, alpha 0 everywhere: opaque", 56, 16, BiBitFields,
                              k4444Masks, {{0x0F00, 0x00F0, 0x000F, 0x0777, 0x0000}},
                              {{kRed, kGreen, kBlue, qRgb(119, 119, 119), kBlack}}));
    // In 0x80F0 the alpha is 8 x 17 = 136. Red and blue are 0, so they take what white
    // contributes, 255 - 136 = 119, while green stays at 255.
    cases.push_back(bitFields("16 bits, 4-4-4-4 in a 56-byte header, some alpha: drawn over white", 56, 16, BiBitFields,
                              k4444Masks, {{0xFF00, 0x0F00, 0x80F0, 0xF00F, 0x0000}},
                              {{kRed, kWhite, qRgb(119, 255, 119), kBlue, kWhite}}));

    // The top bytes differ from pixel to pixel, so using them as alpha would fade some colours and
    // not others. The colours expected below ignore them.
    const Rows argbGarbage = {{0x12FF0000, 0x8000FF00, 0x000000FF, 0xFF808080, 0x7F123456}};
    const Colours argbGarbageColours = {{kRed, kGreen, kBlue, qRgb(128, 128, 128), qRgb(0x12, 0x34, 0x56)}};
    cases.push_back(
        bitFields("32 bits: the fourth byte is not alpha", 40, 32, BiRgb, {}, argbGarbage, argbGarbageColours));
    // The header does hold an alpha mask, but without the bit-field compression the masks must not
    // be used.
    cases.push_back(bitFields("32 bits, 108-byte header without bit fields: not alpha either", 108, 32, BiRgb,
                              kArgbMasks, argbGarbage, argbGarbageColours));
    cases.push_back(bitFields("32 bits, bit fields without an alpha mask", 40, 32, BiBitFields,
                              {0x00FF0000, 0x0000FF00, 0x000000FF}, argbGarbage, argbGarbageColours));
    cases.push_back(bitFields("32 bits, bit fields in a 108-byte header, alpha 0 everywhere: opaque", 108, 32,
                              BiBitFields, kArgbMasks, {{0x00FF0000, 0x0000FF00, 0x000000FF, 0x00808080, 0x00123456}},
                              argbGarbageColours));
    // An alpha of 0x80 is 128, so the channels that are 0 come out as 255 - 128 = 127. The second
    // pixel has alpha 0 and turns white although its green is full.
    const Rows someAlpha = {{0xFFFF0000, 0x0000FF00, 0x80FF0000, 0x800000FF, 0xFF000000}};
    const Colours someAlphaColours = {{kRed, kWhite, qRgb(255, 127, 127), qRgb(127, 127, 255), kBlack}};
    cases.push_back(bitFields("32 bits, bit fields in a 108-byte header, some alpha: drawn over white", 108, 32,
                              BiBitFields, kArgbMasks, someAlpha, someAlphaColours));
    // This compression puts four masks after the 40-byte header, not three, so the pixels start at
    // 14 + 40 + 16 = 70.
    cases.push_back(bitFields("32 bits, alpha bit fields after a 40-byte header", 40, 32, BiAlphaBitFields, kArgbMasks,
                              someAlpha, someAlphaColours));
    // Red is in the lowest byte here, so 0xFF563412 reads as red 0x12, green 0x34 and blue 0x56. A
    // decoder that assumed the usual order would swap red and blue.
    cases.push_back(bitFields("32 bits, bit fields in a 124-byte header, bytes in R G B A order", 124, 32, BiBitFields,
                              {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
                              {{0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF563412}},
                              {{kRed, kGreen, kBlue, qRgb(0x12, 0x34, 0x56)}}));
    // Dropping the two low bits turns 512 into 128, 256 into 64 and 1023 into 255. The fourth mask
    // is 0, so there is no alpha.
    cases.push_back(bitFields("32 bits, 10-10-10 bit fields keep the top 8 bits", 56, 32, BiBitFields,
                              {0x3FF00000, 0x000FFC00, 0x000003FF, 0},
                              {{0x3FF00000, 0x000FFC00, 0x000003FF, (512u << 20) | (256u << 10) | 1023u}},
                              {{kRed, kGreen, kBlue, qRgb(128, 64, 255)}}));

    for (Valid& v : runLengthCases()) cases.push_back(std::move(v));
    for (Valid& v : os2Cases()) cases.push_back(std::move(v));
    return cases;
}

TEST(BmpDecoder, EveryVariantShowsTheColoursOfABrowser) {
    for (const Valid& v : validCases()) {
        SCOPED_TRACE(v.name);
        QImage decoded;
        ASSERT_EQ(errorOf([&] { decoded = decodeBmp(v.file); }).toStdString(), "(no error)");
        EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
        // Needs its own check: for a Format_RGB32 image pixel() reports full alpha whatever the
        // fourth byte holds, so the comparison below would not notice a wrong one.
        EXPECT_TRUE(test::allOpaque(decoded));
        EXPECT_EQ(differences(decoded, pictureOf(v.expected)), "");
    }
}

// Qt's own reader also reads these forms that other writers use; both show the same pixels.
// Qt leaves the pixels a run-length picture skips as they were, so every pixel here is drawn.
TEST(BmpDecoder, FormsOfOtherWritersShowWhatQtShows) {
    struct Form {
        const char* name;
        QByteArray file;
    };
    const Form cases[] = {
        {"8 bits, 64-byte OS/2 2.x header", paletted("", 64, 8, 16, 16).file},
        {"1 bit, 64-byte OS/2 2.x header", paletted("", 64, 1, 0, 2).file},
        {"RLE8, 64-byte OS/2 2.x header",
         bmpFile(
             {64, 3, 2, 8, BiRle8, 4, paletteOf(4), {}, bytesOf({0x03, 0x02, 0x00, 0x00, 0x03, 0x01, 0x00, 0x01})})},
        {"RLE8, a delta from the end of the top row onto the row past it",
         bmpFile({40,
                  4,
                  2,
                  8,
                  BiRle8,
                  16,
                  kPalette,
                  {},
                  bytesOf({0x04, 0x02, 0x00, 0x00, 0x04, 0x03, 0x00, 0x02, 0x00, 0x01, 0x00, 0x01})})},
        {"RLE4, the same delta, and the data ends",
         bmpFile({40,
                  3,
                  2,
                  4,
                  BiRle4,
                  16,
                  kPalette,
                  {},
                  bytesOf({0x03, 0x45, 0x00, 0x00, 0x03, 0x16, 0x00, 0x02, 0x00, 0x01})})},
    };
    for (const Form& c : cases) {
        SCOPED_TRACE(c.name);
        QImage qt = QImage::fromData(c.file, "BMP");
        // Without this check a file that Qt refuses would leave nothing to compare with.
        ASSERT_FALSE(qt.isNull());
        QImage decoded;
        ASSERT_EQ(errorOf([&] { decoded = decodeBmp(c.file); }).toStdString(), "(no error)");
        EXPECT_EQ(differences(decoded, qt.convertToFormat(QImage::Format_RGB32)), "");
    }
}

// ---- damaged and hostile files ----

struct Damaged {
    const char* name;
    QByteArray file;
    // Applies to each case that names no other message.
    std::string error = kNotValid;
};

// Rows of 15 bytes padded to 16, three of them: 48 bytes of pixels after 54 bytes of headers. The
// file is valid as it stands, so each change made to it in damagedCases is the only reason for the
// refusal.
Dib good24() {
    return {40, 5, 3, 24, BiRgb, 0, {}, {}, QByteArray(qsizetype{16} * 3, '\x40')};
}

// The palette fills bytes 54 to 117 and the pixels begin at 118, with nothing between them.
Dib good8() {
    return {40, 5, 3, 8, BiRgb, 16, kPalette, {}, packRows(indexRows(16), 8)};
}

// Eight bytes are exactly one row of two 32-bit pixels and more than two 16-bit pixels need, so at
// either depth the masks are at fault and not the amount of data.
Dib bitFieldsDib(std::vector<std::uint32_t> masks, int bits = 32) {
    return {40, 2, 1, std::uint16_t(bits), BiBitFields, 0, {}, std::move(masks), QByteArray(8, '\x11')};
}

// Takes the codes without an expected picture. The bound on the size can be seen with FF 01 FF 01:
// it holds at most 2 x 255 = 510 pixels, so a width of 510 is among the valid cases and 511 among
// the damaged ones.
Dib rle(std::uint32_t compression, int width, int height, const QByteArray& data) {
    return {40, width, height, std::uint16_t(compression == BiRle8 ? 8 : 4), compression, 16, kPalette, {}, data};
}

// Size is judged before the pixel data: the cases marked kTooLarge also have far too few pixel
// bytes, yet must report the size. A height of -2^31 belongs to them; its positive value does not
// fit in 32 signed bits, so it cannot simply be negated.
std::vector<Damaged> damagedCases() {
    // This file is 102 bytes long with its pixels at 54. Changing the header size to 64 makes the
    // header end at 78, past the pixel offset, which is enough to refuse it.
    const QByteArray g24 = bmpFile(good24());
    // There is room for 64 bytes of palette. A count of 17 needs 68, and a count of 0 means 256
    // entries, or 1024 bytes, so both run into the pixels.
    const QByteArray g8 = bmpFile(good8());
    // The builder leaves the header fields after byte 40 at 0, which is accepted. Two cases set
    // one of them, at header byte 44 or 56, to another value and must be refused.
    const QByteArray os2 = bmpFile({64, 5, 3, 8, BiRgb, 16, kPalette, {}, packRows(indexRows(16), 8)});
    // Offsets into the file: width 18, height 22, depth 28, compression 30, count 46.
    std::vector<Damaged> cases = {
        {"empty", QByteArray()},
        {"file header only", g24.left(14)},
        {"not BM", QByteArray("BA") + g24.mid(2)},
        {"random bytes", QByteArray("\x13\x57\x9b\xdf\x02\x46\x8a\xce", 8).repeated(40)},
        {"header cut short", g24.left(40)},
        {"header size 0", withLe32(g24, 14, 0)},
        {"header size 66", withLe32(g24, 14, 66)},
        {"header size 50, inside an OS/2 2.x field", withLe32(g24, 14, 50)},
        {"header size 14, before the depth", withLe32(g24, 14, 14)},
        {"64-byte header reaching past the pixel offset", withLe32(g24, 14, 64)},
        {"header size 2^32 - 1", withLe32(g24, 14, 0xFFFFFFFF)},
        {"width 0", withLe32(g24, 18, 0)},
        {"negative width", withLe32(g24, 18, std::uint32_t(-5))},
        {"height 0", withLe32(g24, 22, 0)},
        {"height -2^31", withLe32(g24, 22, 0x80000000), kTooLarge},
        {"OS/2 width 0", bmpFile({12, 0, 3, 24, BiRgb, 0, {}, {}, QByteArray(48, '\0')})},
        {"width and height 2^31 - 1", withLe32(withLe32(g24, 18, 0x7FFFFFFF), 22, 0x7FFFFFFF), kTooLarge},
        {"one pixel over the cap", withLe32(withLe32(g24, 18, 16385), 22, 16384), kTooLarge},
        {"depth 0", withLe16(g24, 28, 0)},
        {"depth 3", withLe16(g24, 28, 3)},
        {"depth 64", withLe16(g24, 28, 64)},
        {"compression JPEG", withLe32(g24, 30, 4)},
        {"compression PNG", withLe32(g24, 30, 5)},
        {"compression 7", withLe32(g24, 30, 7)},
        {"compression 2^32 - 1", withLe32(g24, 30, 0xFFFFFFFF)},
        {"RLE8 at 4 bits", withLe16(bmpFile(rle(BiRle8, 2, 1, bytesOf({0x02, 0x01, 0x00, 0x01}))), 28, 4)},
        {"RLE4 at 8 bits", withLe16(bmpFile(rle(BiRle4, 2, 1, bytesOf({0x02, 0x11, 0x00, 0x01}))), 28, 8)},
        {"bit fields at 24 bits",
         bmpFile({40, 5, 3, 24, BiBitFields, 0, {}, {0xFF0000, 0xFF00, 0xFF}, QByteArray(48, '\0')})},
        {"bit fields at 8 bits", bmpFile({40, 5, 3, 8, BiBitFields, 0, {}, {0xE0, 0x1C, 0x03}, QByteArray(24, '\0')})},
        {"pixel offset 2^32 - 1", withLe32(g24, 10, 0xFFFFFFFF)},
        {"pixel offset inside the header", withLe32(g24, 10, 30)},
        {"pixel offset inside the masks", bmpFile(bitFieldsDib({0xFF0000, 0xFF00, 0xFF}), 14 + 40 + 4)},
        {"pixel offset past the end", withLe32(g24, 10, std::uint32_t(g24.size() + 1))},
        {"masks cut by the end of the file", bmpFile(bitFieldsDib({0xFF0000, 0xFF00, 0xFF})).left(14 + 40 + 8)},
        {"colour count larger than the room before the pixels", withLe32(g8, 46, 17)},
        {"colour count 2^32 - 1", withLe32(g8, 46, 0xFFFFFFFF)},
        {"no colour count, palette shorter than 256 entries", withLe32(g8, 46, 0)},
        // The pixels use indices 1 to 9.
        {"OS/2 palette without an index the pixels use",
         bmpFile({12, 5, 3, 4, BiRgb, 0, paletteOf(9), {}, packRows(indexRows(16), 4)})},
        {"OS/2 palette without an index the pixels use, in the last pixel",
         bmpFile({12,
                  5,
                  3,
                  8,
                  BiRgb,
                  0,
                  paletteOf(8),
                  {},
                  packRows({{0, 1, 2, 3, 4}, {5, 6, 7, 0, 1}, {2, 3, 4, 5, 8}}, 8, true)})},
        {"OS/2 paletted without a palette", bmpFile({12, 5, 3, 8, BiRgb, 0, {}, {}, packRows(indexRows(16), 8)})},
        {"OS/2 2.x Huffman-coded", bmpFile({64, 5, 3, 1, 3, 2, paletteOf(2), {}, packRows(indexRows(2), 1)})},
        {"OS/2 2.x 24-bit run lengths",
         bmpFile({64, 5, 3, 24, 4, 0, {}, {}, bytesOf({0x05, 0x10, 0x20, 0x30, 0x00, 0x01})})},
        {"OS/2 2.x bit fields",
         bmpFile({48, 2, 1, 32, BiBitFields, 0, {}, {0xFF0000, 0xFF00, 0xFF}, QByteArray(8, '\x11')})},
        {"OS/2 2.x rows recorded other than bottom-up", withLe16(os2, 14 + 44, 1)},
        {"OS/2 2.x palette entries other than RGB", withLe32(os2, 14 + 56, 0xFFFFFFFF)},
        {"OS/2 2.x header cut by the end of the file", os2.left(14 + 60)},
        {"OS/2 2.x header of 16 bytes cut by the end of the file",
         bmpFile({16, 5, 3, 24, BiRgb, 0, {}, {}, QByteArray()}).left(14 + 14)},
        {"pixels cut by one byte", g24.chopped(1)},
        {"headers only", g24.left(54)},
        {"8 bits, the last row cut", g8.chopped(8)},
        {"red mask 0", bmpFile(bitFieldsDib({0, 0xFF00, 0xFF}))},
        {"green mask overlaps red", bmpFile(bitFieldsDib({0xFF0000, 0x01FF00, 0xFF}))},
        {"blue mask not contiguous", bmpFile(bitFieldsDib({0xFF0000, 0xFF00, 0xA5}))},
        {"alpha mask overlaps blue",
         bmpFile({56, 2, 1, 32, BiBitFields, 0, {}, {0xFF0000, 0xFF00, 0xFF, 0xFF0000FF}, QByteArray(8, '\0')})},
        {"16-bit red mask above the pixel's bits", bmpFile(bitFieldsDib({0xF8000000, 0x07E0, 0x1F}, 16))},
        {"RLE8 data ends in the middle", bmpFile(rle(BiRle8, 4, 2, bytesOf({0x04, 0x01, 0x00, 0x00, 0x02, 0x01})))},
        {"RLE8 without any data", bmpFile(rle(BiRle8, 4, 2, QByteArray()))},
        {"RLE8 delta past the end of the row",
         bmpFile(rle(BiRle8, 4, 2, bytesOf({0x00, 0x02, 0x05, 0x00, 0x00, 0x01})))},
        {"RLE8 delta two rows past the last one",
         bmpFile(rle(BiRle8, 4, 2, bytesOf({0x00, 0x02, 0x00, 0x03, 0x00, 0x01})))},
        {"RLE8 delta past the last row and the end of the row",
         bmpFile(rle(BiRle8, 4, 2, bytesOf({0x04, 0x01, 0x00, 0x02, 0x01, 0x01, 0x00, 0x01})))},
        {"RLE8 delta cut by the end", bmpFile(rle(BiRle8, 4, 2, bytesOf({0x04, 0x01, 0x00, 0x02})))},
        {"RLE8 absolute run cut by the end", bmpFile(rle(BiRle8, 4, 1, bytesOf({0x00, 0x04, 0x01, 0x01, 0x01})))},
        {"RLE4 absolute run missing its padding", bmpFile(rle(BiRle4, 6, 1, bytesOf({0x00, 0x06, 0x12, 0x34, 0x56})))},
        {"RLE8 claiming more pixels than its codes can hold",
         bmpFile(rle(BiRle8, 511, 1, bytesOf({0xFF, 0x01, 0xFF, 0x01})))},
    };
    return cases;
}

TEST(BmpDecoder, DamagedFilesAreNotValid) {
    for (const Damaged& c : damagedCases()) {
        SCOPED_TRACE(c.name);
        // Compares the whole message, so a file refused for the wrong one of the two reasons fails
        // as well.
        EXPECT_EQ(errorOf([&] { decodeBmp(c.file); }).toStdString(), c.error);
    }
}

// Every file above with the pixel data cut anywhere, byte by byte: refused, never read past.
TEST(BmpDecoder, EveryTruncationOfAValidFileIsNotValid) {
    for (const Valid& v : validCases()) {
        SCOPED_TRACE(v.name);
        // A run-length picture may end without its end code once its last pixel is written;
        // the cut files below still miss pixels.
        for (qsizetype size = 0; size < v.file.size(); ++size) {
            const std::string error = errorOf([&] { decodeBmp(v.file.left(size)); }).toStdString();
            // A cut that does not give this message must give the complete picture. That can
            // happen when only the end code 00 01 is missing after the last pixel. Any other error
            // is thrown again by the second call, outside errorOf, and fails the test.
            if (error != kNotValid) {
                const QImage partial = decodeBmp(v.file.left(size));
                EXPECT_EQ(differences(partial, pictureOf(v.expected)), "") << "cut at " << size;
            }
        }
    }
}

// Files that claim a huge picture on a few bytes are refused before the picture is allocated:
// fast, and without the resident memory growing.
TEST(BmpDecoder, HostileFilesAreRefusedWithoutAllocating) {
    // Eight codes of 255 pixels hold 2040 at most, against the 2^28 that the headers claim.
    const QByteArray rleCodes = bytesOf({0xFF, 0x01}).repeated(8);
    // One MiB of codes holds at most 2^19 x 255, about 134 million pixels, which is still only
    // half of 2^28. The refusal can therefore come from the length of the data alone, without
    // running through the codes.
    const QByteArray manyRuns = bytesOf({0xFF, 0x01}).repeated(1 << 19);
    // One palette entry and three codes: 64 bytes in all.
    const QByteArray bomb =
        bmpFile({40, 16384, 16384, 8, BiRle8, 1, {kBlack}, {}, bytesOf({0xFF, 0x01, 0xFF, 0x01, 0x00, 0x01})});
    ASSERT_EQ(bomb.size(), 64);
    // Each of these keeps the default message: 16384 x 16384 is still an allowed size, and it is
    // the missing data that makes the file invalid. At 32 bits the pixels would take 1 GiB and at
    // 1 bit 32 MiB, where 100 bytes are present.
    const Damaged cases[] = {
        {"RLE8 of 64 bytes claiming 16384 x 16384", bomb},
        {"RLE4 claiming 16384 x 16384 on 16 bytes of codes", bmpFile(rle(BiRle4, 16384, 16384, rleCodes))},
        {"RLE8 of 1 MiB claiming 16384 x 16384", bmpFile(rle(BiRle8, 16384, 16384, manyRuns))},
        {"top-down RLE8 claiming 16384 x 16384", bmpFile(rle(BiRle8, 16384, -16384, rleCodes))},
        {"32 bits claiming 16384 x 16384 on 100 bytes",
         bmpFile({40, 16384, 16384, 32, BiRgb, 0, {}, {}, QByteArray(100, '\0')})},
        {"1 bit claiming 16384 x 16384 on 100 bytes",
         bmpFile({40, 16384, 16384, 1, BiRgb, 2, {kBlack, kWhite}, {}, QByteArray(100, '\0')})},
        {"bit fields claiming 2^28 pixels on 100 bytes",
         bmpFile({124, 1 << 14, 1 << 14, 32, BiBitFields, 0, {}, kArgbMasks, QByteArray(100, '\0')})},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        // The message is checked inside the measured call, so a single decoding serves for the
        // error, the time and the memory.
        const qint64 growth =
            test::peakGrowthMegabytes([&] { EXPECT_EQ(errorOf([&] { decodeBmp(c.file); }).toStdString(), c.error); });
        EXPECT_LT(timer.elapsed(), 50);
        // A picture of 2^28 pixels at 4 bytes each takes 1 GiB, so filling even a small part of it
        // would break this limit.
        EXPECT_LT(growth, 16);
    }
}

}  // namespace
}  // namespace vm
