#include "picture/jpeg_codec.h"

#include "tests/picture/codec_jpeg_markers.h"
#include "tests/picture/codec_test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace vm {
namespace {

using test::byteAt;
using test::JpegSegment;

// The example tables of the JPEG standard (Annex K), in natural order.
constexpr std::array<int, 64> kLuminance = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChrominance = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                              24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Position in natural order of the k-th coefficient in the zigzag order a DQT segment uses.
constexpr std::array<int, 64> kZigzag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// libjpeg's scaling: quality limited to 1..100, then 5000/q below 50 and 200-2q from 50 on;
// entries rounded, at least 1 and, for a baseline file, at most 255. Zigzag order.
std::vector<int> scaledTable(const std::array<int, 64>& table, int quality) {
    const int q = std::clamp(quality, 1, 100);
    const int scale = q < 50 ? 5000 / q : 200 - 2 * q;
    std::vector<int> zigzag(64);
    for (int k = 0; k < 64; ++k) zigzag[k] = std::clamp((table[kZigzag[k]] * scale + 50) / 100, 1, 255);
    return zigzag;
}

// The 8-bit tables of a DQT segment, by table number.
std::vector<std::pair<int, std::vector<int>>> quantTables(const QByteArray& payload) {
    std::vector<std::pair<int, std::vector<int>>> tables;
    for (qsizetype at = 0; at + 65 <= payload.size(); at += 65) {
        EXPECT_EQ(byteAt(payload, at) >> 4, 0) << "16-bit table";
        std::vector<int> values(64);
        for (int k = 0; k < 64; ++k) values[k] = byteAt(payload, at + 1 + k);
        tables.emplace_back(byteAt(payload, at) & 15, values);
    }
    return tables;
}

// The code-length counts of the example Huffman tables (Annex K.3), by class and number:
// what an encoder writes when it does not optimise them.
std::vector<int> standardHuffmanCounts(int tableClassAndNumber) {
    switch (tableClassAndNumber) {
        case 0x00:
            return {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
        case 0x01:
            return {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
        case 0x10:
            return {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D};
        case 0x11:
            return {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
    }
    return {};
}

TEST(CodecJpegEncode, WritesBaselineJfifWithScaledStandardTablesAndNothingElse) {
    struct Case {
        int quality;    // as given
        int effective;  // what libjpeg makes of it
    };
    const Case cases[] = {{1, 1}, {50, 50}, {80, 80}, {100, 100}, {0, 1}, {-5, 1}, {101, 100}, {251, 100}};
    const QImage source = test::gradientPicture(37, 29);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        const QByteArray jpeg = encodeJpeg(test::rowsOf(source), c.quality);
        const std::vector<JpegSegment> segments = test::jpegSegments(jpeg);
        ASSERT_GE(segments.size(), 2u);
        EXPECT_EQ(segments.front().marker, 0xD8);
        EXPECT_EQ(segments.back().marker, 0xD9);
        EXPECT_EQ(segments.back().offset + 2, jpeg.size());

        // APP0 right after SOI: JFIF 1.01, no density unit, 1:1, no thumbnail.
        ASSERT_EQ(segments[1].marker, 0xE0);
        EXPECT_EQ(segments[1].payload, QByteArray("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14));

        int frames = 0, scans = 0, huffmanTables = 0;
        std::vector<std::pair<int, std::vector<int>>> quant;
        for (const JpegSegment& s : segments) {
            switch (s.marker) {
                case 0xD8:
                case 0xE0:
                case 0xD9:
                    break;
                case 0xDB: {
                    for (auto& table : quantTables(s.payload)) quant.push_back(table);
                    break;
                }
                case 0xC0: {
                    ++frames;
                    EXPECT_EQ(s.payload.left(6),
                              QByteArray("\x08\x00\x1D\x00\x25\x03", 6));  // 8 bits, 29 x 37, 3 components
                    // Component id, sampling (h << 4 | v), quantisation table.
                    EXPECT_EQ(s.payload.mid(6), QByteArray("\x01\x22\x00\x02\x11\x01\x03\x11\x01", 9));
                    break;
                }
                case 0xC4: {
                    for (qsizetype at = 0; at < s.payload.size();) {
                        const int id = byteAt(s.payload, at);
                        std::vector<int> counts;
                        int symbols = 0;
                        for (int i = 0; i < 16; ++i) {
                            counts.push_back(byteAt(s.payload, at + 1 + i));
                            symbols += counts.back();
                        }
                        EXPECT_EQ(counts, standardHuffmanCounts(id)) << "table " << id;
                        ++huffmanTables;
                        at += 17 + symbols;
                    }
                    break;
                }
                case 0xDA:
                    ++scans;
                    break;
                default:
                    ADD_FAILURE() << "unexpected marker 0x" << std::hex << s.marker;
            }
        }
        EXPECT_EQ(frames, 1);
        EXPECT_EQ(scans, 1);
        EXPECT_EQ(huffmanTables, 4);
        const std::vector<std::pair<int, std::vector<int>>> expected = {{0, scaledTable(kLuminance, c.effective)},
                                                                        {1, scaledTable(kChrominance, c.effective)}};
        EXPECT_EQ(quant, expected);
    }
}

// The reference encoder with the same settings (baseline tables, floating-point DCT) writes
// the very same bytes; with the integer DCT it does not, so the DCT method is pinned too.
TEST(CodecJpegEncode, MatchesReferenceEncoderWithFloatingPointDct) {
    const QImage source = test::gradientPicture(61, 45);
    const QByteArray ppm = test::asPpm(source);
    for (int quality : {80, 90, 100}) {
        SCOPED_TRACE(quality);
        const QStringList settings = {"-baseline", "-quality", QString::number(quality)};
        const QByteArray ours = encodeJpeg(test::rowsOf(source), quality);
        EXPECT_EQ(ours, test::runTool("cjpeg", settings + QStringList{"-dct", "float"}, ppm));
        EXPECT_NE(ours, test::runTool("cjpeg", settings + QStringList{"-dct", "int"}, ppm));
    }
}

// A row pointer is only good until the next row is asked for, so a canvas may hand out every
// row in one shared buffer.
TEST(CodecJpegEncode, UsesEachRowBeforeAskingForTheNext) {
    const QImage source = test::gradientPicture(61, 45);
    std::vector<unsigned char> shared(std::size_t{61} * 4);
    std::vector<int> asked;
    const CanvasRows oneBuffer{61, 45, [&](int y) {
                                   asked.push_back(y);
                                   std::copy_n(source.constScanLine(y), shared.size(), shared.data());
                                   return static_cast<const unsigned char*>(shared.data());
                               }};
    const QByteArray jpeg = encodeJpeg(oneBuffer, 80);
    EXPECT_EQ(jpeg, encodeJpeg(test::rowsOf(source), 80));
    std::vector<int> topToBottom(45);
    for (int y = 0; y < 45; ++y) topToBottom[y] = y;
    EXPECT_EQ(asked, topToBottom);
}

// A size JPEG cannot hold is refused before any row is asked for, naming the size.
TEST(CodecJpegEncode, ImpossibleSizesFailNamingTheSize) {
    struct Case {
        int width, height;
        const char* error;
    };
    const Case cases[] = {
        {0, 10, "картинку 0 × 10 пикселей нельзя сохранить в JPEG — ширина и высота должны быть от 1 до 65 500"},
        {10, 0, "картинку 10 × 0 пикселей нельзя сохранить в JPEG — ширина и высота должны быть от 1 до 65 500"},
        {70000, 1, "картинку 70000 × 1 пикселей нельзя сохранить в JPEG — ширина и высота должны быть от 1 до 65 500"},
        {-1, 1, "картинку -1 × 1 пикселей нельзя сохранить в JPEG — ширина и высота должны быть от 1 до 65 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const CanvasRows rows{c.width, c.height, [](int) -> const unsigned char* {
                                  ADD_FAILURE() << "row asked for";
                                  return nullptr;
                              }};
        EXPECT_EQ(test::errorOf([&] { encodeJpeg(rows, 80); }).toStdString(), c.error);
    }
}

// An error of the canvas while rows are being encoded reaches the caller unchanged.
TEST(CodecJpegEncode, ErrorFromARowPassesThrough) {
    const QImage source = test::gradientPicture(61, 45);
    const CanvasRows failing{61, 45, [&](int y) {
                                 if (y == 20) throw Error(QStringLiteral("canvas lost"));
                                 return source.constScanLine(y);
                             }};
    EXPECT_EQ(test::errorOf([&] { encodeJpeg(failing, 80); }), QStringLiteral("canvas lost"));
}

}  // namespace
}  // namespace vm
