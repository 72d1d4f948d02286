#include "picture/bmp_writer.h"

#include "tests/picture/codec_test_pictures.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImageReader>

namespace vm {
namespace {

TEST(CodecBmp, HeadersAndBottomUpRowsByteForByte) {
    // 3 x 2 pixels, B G R X; the X bytes are not 0 in the canvas and must be 0 in the file.
    const unsigned char top[] = {0x01, 0x02, 0x03, 0xFF, 0x04, 0x05, 0x06, 0xFF, 0x07, 0x08, 0x09, 0x7F};
    const unsigned char bottom[] = {0x11, 0x12, 0x13, 0xFF, 0x14, 0x15, 0x16, 0x00, 0x17, 0x18, 0x19, 0xFF};
    const CanvasRows rows{3, 2, [&](int y) { return y == 0 ? top : bottom; }};

    const unsigned char expected[] = {// file header: "BM", file size 78, two reserved words, pixels at 54
                                      'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                                      // information header: size 40, width 3, height 2 (bottom-up), 1 plane, 32 bits,
                                      // no compression, 24 bytes of pixels, no resolution, no colour table
                                      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 24, 0, 0, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      // the bottom row first, then the top row; 12 bytes each, no padding
                                      0x11, 0x12, 0x13, 0, 0x14, 0x15, 0x16, 0, 0x17, 0x18, 0x19, 0, 0x01, 0x02, 0x03,
                                      0, 0x04, 0x05, 0x06, 0, 0x07, 0x08, 0x09, 0};
    EXPECT_EQ(encodeBmp(rows), QByteArray(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST(CodecBmp, ReadsBackAsTheSamePicture) {
    const QImage source = test::gradientPicture(37, 29);
    QByteArray bmp = encodeBmp(test::rowsOf(source));
    QBuffer buffer(&bmp);
    QImageReader reader(&buffer, "bmp");
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(test::maxChannelDifference(read, source), 0);
}

// The header's sizes are 32-bit: a canvas whose pixels would not fit is refused before a
// single row is read.
TEST(CodecBmp, SizesTheHeaderCannotHoldAreRefused) {
    struct Case {
        int width, height;
    };
    const Case cases[] = {{65536, 16384}, {-1, 10}, {10, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const CanvasRows rows{c.width, c.height, [](int) -> const unsigned char* {
                                  ADD_FAILURE() << "row asked for";
                                  return nullptr;
                              }};
        EXPECT_EQ(test::errorOf([&] { encodeBmp(rows); }),
                  QStringLiteral("картинка %1 × %2 пикселей не помещается в файл BMP").arg(c.width).arg(c.height));
    }
}

}  // namespace
}  // namespace vm
