/*
 * Builds icon files in memory, from bitmap and PNG entries, and checks what decodeIco makes of
 * them. Small builders produce an entry's bytes, icoFile puts a directory in front, and tables
 * pair each file with the picture or the error text it must give. Valid icons must come out
 * opaque, with transparency shown as white. Damaged ones must fail with the exact message, and
 * those that claim huge sizes must also fail quickly and with little memory growth.
 */
#include "picture/ico_decoder.h"

#include "tests/picture/bitmap_builders.h"
#include "tests/picture/codec_test_pictures.h"
#include "tests/picture/peak_memory.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QElapsedTimer>

#include <vector>

namespace vm {
namespace {

using test::BiBitFields;
using test::BiRgb;
using test::BiRle8;
using test::bytesOf;
using test::Colours;
using test::Dib;
using test::errorOf;
using test::icoFile;
using test::IconEntry;
using test::kBlue;
using test::kGreen;
using test::kNotValid;
using test::kRed;
using test::kTooLarge;
using test::kWhite;
using test::kYellow;
using test::packRows;
using test::pictureOf;
using test::pngChunk;
using test::withLe16;
using test::withLe32;

using Rows = std::vector<std::vector<std::uint32_t>>;

// An icon entry as a bitmap: the colour rows, then the mask rows (1: transparent), if any.
QByteArray iconDib(int bits, const Rows& pixels, const Rows& mask, std::vector<QRgb> palette = {},
                   std::vector<std::uint32_t> masks = {}, std::uint32_t compression = BiRgb) {
    const int height = int(pixels.size());
    // The stored height counts the colour rows and the mask rows together, so a 4 x 2 icon states
    // 4. It is doubled even when mask is empty, which leaves a header that promises a mask the
    // data lacks. Braced initialisers run left to right, so palette.size() is read before palette
    // is moved from.
    Dib d{40,
          int(pixels[0].size()),
          2 * height,
          std::uint16_t(bits),
          compression,
          std::uint32_t(palette.size()),
          std::move(palette),
          std::move(masks),
          packRows(pixels, bits) + (mask.empty() ? QByteArray() : packRows(mask, 1))};
    return test::dibBytes(d);
}

// 4 x 2 pixels; the mask makes the right column transparent.
const Rows kIndices = {{0, 1, 2, 3}, {3, 2, 1, 0}};
const Rows kRightColumn = {{0, 0, 0, 1}, {0, 0, 0, 1}};
const std::vector<QRgb> kFour = {kRed, kGreen, kBlue, kYellow};
// kIndices looked up in kFour, with the masked column white: row 0 holds 0, 1, 2, 3, which gives
// red, green, blue, and then white where index 3 alone would give yellow.
const Colours kIndexedShown = {{kRed, kGreen, kBlue, kWhite}, {kYellow, kBlue, kGreen, kWhite}};

QImage solid(int size, QRgb colour) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// An entry of one colour, its directory stating its own size.
IconEntry solidEntry(int size, QRgb colour, int bits) {
    // The zeros serve twice: as a mask that hides nothing and, in the palette case below, as
    // pixels that pick palette entry 0.
    const Rows mask(size, std::vector<std::uint32_t>(size, 0));
    // With alpha 0 everywhere the mask would decide, so the alpha byte is set to 0xFF to make
    // these pixels opaque in their own right.
    if (bits == 32)
        return {size, size, 32, iconDib(32, Rows(size, std::vector<std::uint32_t>(size, 0xFF000000 | colour)), mask)};
    // Only palette depths fit here: at 16 or 24 bits the zeros would be colours themselves, not
    // indices into the palette.
    return {size, size, bits, iconDib(bits, mask, mask, {colour})};
}

QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

struct ValidIcon {
    const char* name;
    QByteArray file;
    QImage expected;
};

// The rows with several entries test which one is chosen: the larger directory size wins, then the
// higher bit count, wherever the entry stands. Of 16, 48 and 32 pixels the 48 wins with 8 bits
// against 32. The entries of one file differ in colour, so the decoded colour tells which was
// taken.
std::vector<ValidIcon> validIcons() {
    QImage withAlpha(3, 1, QImage::Format_ARGB32);
    withAlpha.setPixel(0, 0, qRgba(255, 0, 0, 255));
    withAlpha.setPixel(1, 0, qRgba(0, 255, 0, 0));
    withAlpha.setPixel(2, 0, qRgba(255, 0, 0, 128));
    // Red at alpha 128 over white keeps red at 255 and leaves 255 - 128 = 127 of the white in
    // green and blue. The green pixel has alpha 0 and vanishes.
    const QImage alphaShown = pictureOf({{kRed, kWhite, qRgb(255, 127, 127)}});

    // The same three pixels as withAlpha, written as ARGB words, so bitmap and PNG entries can
    // share one expected picture.
    const Rows argb = {{0xFFFF0000, 0x0000FF00, 0x80FF0000}};
    // If the mask counted beside real alpha, this one would turn the whole picture white.
    const Rows everyPixelMasked = {{1, 1, 1}};
    // Every alpha byte is 0. Taken as alpha, that would hide all three pixels, so the mask has to
    // be used instead.
    const Rows rgbOnly = {{0x00FF0000, 0x0000FF00, 0x000000FF}};

    // In the cursor row the directory states 0 bits while the bitmap has 4, so the depth used for
    // decoding must come from the bitmap's own header.
    return {
        {"1 bit", icoFile({{4, 2, 1, iconDib(1, {{0, 1, 1, 0}, {1, 0, 0, 1}}, kRightColumn, {kRed, kBlue})}}),
         pictureOf({{kRed, kBlue, kBlue, kWhite}, {kBlue, kRed, kRed, kWhite}})},
        {"4 bits", icoFile({{4, 2, 4, iconDib(4, kIndices, kRightColumn, kFour)}}), pictureOf(kIndexedShown)},
        {"8 bits", icoFile({{4, 2, 8, iconDib(8, kIndices, kRightColumn, kFour)}}), pictureOf(kIndexedShown)},
        {"24 bits", icoFile({{2, 1, 24, iconDib(24, {{0xFF0000, 0x0000FF}}, {{1, 0}})}}), pictureOf({{kWhite, kBlue}})},
        {"16 bits, 5-6-5 bit fields",
         icoFile({{2, 1, 16, iconDib(16, {{0xF800, 0x001F}}, {{0, 1}}, {}, {0xF800, 0x07E0, 0x001F}, BiBitFields)}}),
         pictureOf({{kRed, kWhite}})},
        {"32 bits with alpha: drawn over white, the mask ignored",
         icoFile({{3, 1, 32, iconDib(32, argb, everyPixelMasked)}}), alphaShown},
        {"32 bits with alpha and no mask", icoFile({{3, 1, 32, iconDib(32, argb, {})}}), alphaShown},
        {"32 bits with alpha 0 everywhere: the mask decides", icoFile({{3, 1, 32, iconDib(32, rgbOnly, {{0, 1, 0}})}}),
         pictureOf({{kRed, kWhite, kBlue}})},
        {"PNG entry: transparency over white", icoFile({{3, 1, 32, pngOf(withAlpha)}}), alphaShown},
        {"PNG entry, opaque", icoFile({{16, 16, 32, pngOf(solid(16, kGreen))}}), solid(16, kGreen)},
        {"cursor", icoFile({{4, 2, 0, iconDib(4, kIndices, kRightColumn, kFour)}}, 2), pictureOf(kIndexedShown)},
        {"the largest entry", icoFile({solidEntry(16, kRed, 32), solidEntry(48, kGreen, 8), solidEntry(32, kBlue, 32)}),
         solid(48, kGreen)},
        {"the largest entry, last",
         icoFile({solidEntry(32, kRed, 32), solidEntry(16, kGreen, 32), solidEntry(48, kBlue, 4)}), solid(48, kBlue)},
        {"equal sizes: the most bits per pixel",
         icoFile({solidEntry(32, kRed, 4), solidEntry(32, kGreen, 32), solidEntry(32, kBlue, 8)}), solid(32, kGreen)},
        // The directory decides, whatever size the entry itself has.
        {"a directory size of 0 means 256",
         icoFile({{255, 255, 32, solidEntry(3, kRed, 32).data}, {0, 0, 32, solidEntry(2, kBlue, 32).data}}),
         solid(2, kBlue)},
        {"PNG and bitmap entries mixed", icoFile({solidEntry(16, kRed, 32), {32, 32, 32, pngOf(solid(32, kYellow))}}),
         solid(32, kYellow)},
    };
}

TEST(IcoDecoder, EntriesShowTheirColoursWithTransparencyWhite) {
    for (const ValidIcon& v : validIcons()) {
        SCOPED_TRACE(v.name);
        QImage decoded;
        // ASSERT leaves the whole test at the first icon that fails to decode, so the checks below
        // do not run on a null image.
        ASSERT_EQ(errorOf([&] { decoded = decodeIco(v.file); }).toStdString(), "(no error)");
        EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
        EXPECT_TRUE(test::allOpaque(decoded));
        EXPECT_EQ(decoded.size(), v.expected.size());
        // This compares red, green and blue only, which is why opacity has its own check above.
        // The tolerance is 0 even for the blended pixels.
        EXPECT_EQ(test::maxChannelDifference(decoded, v.expected), 0);
    }
}

// The chunks of a 1 x 1 grey PNG, to be put together with others.
QByteArray greyHeader() {
    return test::kPngSignature + test::pngHeaderChunk(1, 1, 0);
}

QByteArray greyPixels() {
    // The row is a filter byte of 0 followed by one grey sample, 0x80, which a good decode shows
    // as 128 in each channel.
    return pngChunk("IDAT", test::storedZlib(bytesOf({0, 0x80})));
}

QByteArray pngEnd() {
    return pngChunk("IEND", QByteArray());
}

// The directory states 1 x 1 at 32 bits whatever png holds, so in the cases with other sizes only
// the PNG's own header makes the claim.
QByteArray pngIcon(const QByteArray& png) {
    return icoFile({{1, 1, 32, png}});
}

struct DamagedIcon {
    const char* name;
    QByteArray file;
    // Rows that leave this out expect kNotValid; the PNGs whose header claims too many pixels set
    // kTooLarge.
    std::string error = kNotValid;
};

std::vector<DamagedIcon> damagedIcons() {
    const QByteArray goodDib = iconDib(8, kIndices, kRightColumn, kFour);
    const QByteArray good = icoFile({{4, 2, 8, goodDib}});
    // Whole but for its 64-byte header, a form of OS/2 bitmaps that icons never take.
    const QByteArray os2Dib = withLe32(goodDib.left(40) + QByteArray(24, '\0') + goodDib.mid(40), 0, 64);
    // Directory offsets: type 2, count 4; the entry's size 14, offset 18.
    QByteArray badCrc = greyPixels();
    // XOR with a value other than 0 is sure to change the byte, so the chunk's closing checksum no
    // longer matches its data.
    badCrc[badCrc.size() - 1] = char(badCrc[badCrc.size() - 1] ^ 0x55);
    // The 2^32 - 1 rows catch sums kept in 32 bits: that size plus the entry's offset of 22 wraps
    // to 21, which looks like it lies inside the file. In a bitmap's header, offset 8 is the
    // height and 32 the palette length: a height of 1 halves to no rows, and 300 colours need 1200
    // bytes. Chopping 9 bytes takes the 8 mask bytes and one of the colour rows.
    return {
        {"empty", QByteArray()},
        {"directory cut", good.left(5)},
        {"reserved word not 0", withLe16(good, 0, 1)},
        {"type 3", withLe16(good, 2, 3)},
        {"no entries", withLe16(good, 4, 0)},
        {"entries cut", withLe16(good, 4, 2)},
        {"entry past the end", withLe32(good, 18, std::uint32_t(good.size()))},
        {"entry longer than the file", withLe32(good, 14, std::uint32_t(good.size()))},
        {"entry size 0", withLe32(good, 14, 0)},
        {"entry offset 2^32 - 1", withLe32(good, 18, 0xFFFFFFFF)},
        {"entry size 2^32 - 1", withLe32(good, 14, 0xFFFFFFFF)},
        {"a PNG file named .ico", pngOf(solid(4, kRed))},
        {"8 bits without the mask", icoFile({{4, 2, 8, iconDib(8, kIndices, {}, kFour)}})},
        {"32 bits without alpha and without the mask",
         icoFile({{3, 1, 32, iconDib(32, {{0xFF0000, 0xFF00, 0xFF}}, {})}})},
        {"colour rows cut", icoFile({{4, 2, 8, iconDib(8, kIndices, kRightColumn, kFour).chopped(9)}})},
        {"64-byte OS/2 2.x header", icoFile({{4, 2, 8, os2Dib}})},
        {"run-length entry", icoFile({{4, 2, 8, iconDib(8, kIndices, kRightColumn, kFour, {}, BiRle8)}})},
        {"entry height 1: no picture beside the mask",
         icoFile({{1, 1, 24, withLe32(iconDib(24, {{0xFF}}, {{0}}), 8, 1)}})},
        {"palette larger than the entry",
         icoFile({{4, 2, 8, withLe32(iconDib(8, kIndices, kRightColumn, kFour), 32, 300)}})},
        {"PNG signature only", pngIcon(test::kPngSignature)},
        {"PNG signature damaged",
         pngIcon(QByteArray("\x89PNG\r\n\x1a\x0d", 8) + greyHeader().mid(8) + greyPixels() + pngEnd())},
        {"PNG without its header chunk", pngIcon(test::kPngSignature + greyPixels() + pngEnd())},
        {"PNG header chunk of 12 bytes",
         pngIcon(test::kPngSignature + pngChunk("IHDR", QByteArray(12, '\1')) + greyPixels() + pngEnd())},
        {"PNG of width 0", pngIcon(test::kPngSignature + test::pngHeaderChunk(0, 1, 0) + greyPixels() + pngEnd())},
        {"PNG over the pixel cap",
         pngIcon(test::kPngSignature + test::pngHeaderChunk(16385, 16384, 0) + greyPixels() + pngEnd()), kTooLarge},
        {"PNG without an end chunk", pngIcon(greyHeader() + greyPixels())},
        {"PNG end chunk cut", pngIcon(greyHeader() + greyPixels() + pngEnd().chopped(1))},
        {"PNG pixel data cut",
         pngIcon(greyHeader() + pngChunk("IDAT", test::storedZlib(bytesOf({0, 0x80})).left(6)) + pngEnd())},
        {"PNG pixel data with a bad checksum", pngIcon(greyHeader() + badCrc + pngEnd())},
    };
}

TEST(IcoDecoder, DamagedFilesAreNotValid) {
    for (const DamagedIcon& c : damagedIcons()) {
        SCOPED_TRACE(c.name);
        // The whole text is compared, so a file that decodes after all fails here too, with "(no
        // error)".
        EXPECT_EQ(errorOf([&] { decodeIco(c.file); }).toStdString(), c.error);
    }
    // The pieces above make a valid picture when whole.
    EXPECT_EQ(decodeIco(pngIcon(greyHeader() + greyPixels() + pngEnd())).pixel(0, 0), qRgb(128, 128, 128));
}

// A chunk that claims far more bytes than the entry holds is refused before the PNG reader
// sees it: that reader would allocate what the chunk claims.
TEST(IcoDecoder, HostileFilesAreRefusedWithoutAllocating) {
    // The third argument of pngChunk is the length the chunk claims, here 16 bytes short of 2 GiB,
    // while only the 8 bytes given are stored.
    const QByteArray textBomb =
        pngIcon(greyHeader() + pngChunk("tEXt", QByteArray("Comment\0", 8), 0x7FFFFFF0) + greyPixels() + pngEnd());
    // Shows that the claimed length added no data: 22 bytes of icon directory, 8 of signature, 25
    // of header chunk, 20 of text chunk, 25 of pixels and 12 of end chunk make 112.
    ASSERT_EQ(textBomb.size(), 112);
    // The bitmap row expects kNotValid, not kTooLarge: its pixels would take 1 GiB at 4 bytes
    // each, and only 100 bytes are there.
    const DamagedIcon cases[] = {
        {"112-byte icon whose PNG has a text chunk claiming 2 GiB", textBomb},
        {"compressed text chunk claiming 2 GiB after the pixels",
         pngIcon(greyHeader() + greyPixels() + pngChunk("zTXt", QByteArray("Comment\0\0", 9), 0x7FFFFFF0) + pngEnd())},
        {"pixel chunk claiming 2 GiB",
         pngIcon(greyHeader() + pngChunk("IDAT", QByteArray(4, '\0'), 0x7FFFFFF0) + pngEnd())},
        {"PNG claiming 2^32 - 1 x 2^32 - 1",
         pngIcon(test::kPngSignature + test::pngHeaderChunk(0xFFFFFFFF, 0xFFFFFFFF, 0) + greyPixels() + pngEnd()),
         kTooLarge},
        {"PNG claiming 65535 x 65535",
         pngIcon(test::kPngSignature + test::pngHeaderChunk(65535, 65535, 0) + greyPixels() + pngEnd()), kTooLarge},
        {"bitmap entry claiming 16384 x 16384 on 100 bytes",
         icoFile({{0, 0, 32, test::dibBytes({40, 16384, 2 * 16384, 32, BiRgb, 0, {}, {}, QByteArray(100, '\0')})}})},
    };
    for (const DamagedIcon& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        // The error is checked inside the measured call, so one decode serves for the message, the
        // time and the memory.
        const qint64 growth =
            test::peakGrowthMegabytes([&] { EXPECT_EQ(errorOf([&] { decodeIco(c.file); }).toStdString(), c.error); });
        EXPECT_LT(timer.elapsed(), 50);
        // The limit is in megabytes. A decoder that allocated the bitmap row's full picture before
        // looking at the data could grow by 1024.
        EXPECT_LT(growth, 16);
    }
}

}  // namespace
}  // namespace vm
