#include "picture/decoding_picture.h"

#include "core/error.h"
#include "picture/jpeg_codec.h"
#include "picture/picture_types.h"
#include "tests/picture/codec_test_pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace vm::test {
namespace {

PictureFile jpegFile(const QByteArray& bytes) {
    return PictureFile{QStringLiteral("/pictures/p.jpg"), pictureTypeOf(QStringLiteral("p.jpg")), bytes};
}

QByteArray photoJpeg(int width, int height) {
    const QImage picture = gradientPicture(width, height);
    return encodeJpeg(rowsOf(picture), 90);
}

// Every upright row read while the picture decodes is the row of a whole decode, however the
// reader and the decoder keep pace with each other.
TEST(DecodingPicturePipeline, RowsReadWhileDecodingAreThoseOfAWholeDecode) {
    const QByteArray bytes = photoJpeg(301, 433);
    const QImage whole = decodeJpeg(bytes);
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::microseconds(300)); };
    const struct {
        const char* what;
        std::function<void()> decoderPace;
        bool slowReader;
    } cases[] = {{"steady", {}, false}, {"slow decoder", pause, false}, {"slow reader", {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DecodingPicture picture(jpegFile(bytes), 1, c.decoderPace);
        ASSERT_TRUE(uprightRowsStream(PictureFormat::Jpeg, 1));
        ASSERT_EQ(picture.size(), whole.size());
        for (int y = 0; y < whole.height(); ++y) {
            if (c.slowReader) pause();
            ASSERT_EQ(std::memcmp(picture.row(y), whole.constScanLine(y), static_cast<size_t>(whole.width()) * 4), 0)
                << "row " << y;
        }
        EXPECT_EQ(picture.finish().pixels(), whole);
    }
}

// A picture that is turned gives its rows once it has decoded whole, turned.
TEST(DecodingPicturePipeline, TurnedPictureGivesItsUprightRows) {
    const QByteArray bytes = photoJpeg(64, 40);
    for (const int orientation : {3, 6, 8}) {
        SCOPED_TRACE(orientation);
        const DecodedPicture expected = decodeUprightJpeg(bytes, orientation);
        const QImage upright = expected.region(QRect(QPoint(), expected.size()));
        DecodingPicture picture(jpegFile(bytes), orientation);
        EXPECT_FALSE(uprightRowsStream(PictureFormat::Jpeg, orientation));
        ASSERT_EQ(picture.size(), upright.size());
        for (int y = 0; y < upright.height(); ++y)
            ASSERT_EQ(std::memcmp(picture.row(y), upright.constScanLine(y), static_cast<size_t>(upright.width()) * 4),
                      0)
                << "row " << y;
    }
}

// A file cut in the middle of its data fails, with the picture's own message, at the first
// call that needs what cannot be had, and at every later one; a reader that gives up on a
// picture still decoding is not held up by it.
TEST(DecodingPicturePipeline, FailureReachesTheReaderAndAbandonedDecodesEnd) {
    const QByteArray bytes = photoJpeg(512, 2048);
    DecodingPicture cut(jpegFile(bytes.left(bytes.size() / 2)), 1);
    const QString message = errorOf([&] {
        if (cut.size() != QSize(512, 2048)) return;
        for (int y = 0; y < 2048; ++y) cut.row(y);
    });
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("Не удалось открыть картинку JPEG \"/pictures/p.jpg\": файл "
                                          "обрывается раньше")))
        << message.toStdString();
    EXPECT_EQ(errorOf([&] { cut.finish(); }), message);

    const auto started = std::chrono::steady_clock::now();
    {
        DecodingPicture abandoned(jpegFile(bytes), 1,
                                  [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
        EXPECT_EQ(abandoned.size(), QSize(512, 2048));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500))
        << "the decode stopped after the band in progress";
}

}  // namespace
}  // namespace vm::test
