#include "picture/pixel_buffer.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

// 2000 x 1500 pixels: large enough to be kept.
constexpr int kPictureWidth = 2000;
constexpr int kPictureHeight = 1500;

TEST(PixelReuse, ThePicturesOfARunShareTheMemoryTheLastOneLetGo) {
    const PixelReuse reuse;
    const uchar* first = nullptr;
    {
        QImage picture = allocateRgb32(kPictureWidth, kPictureHeight);
        ASSERT_FALSE(picture.isNull());
        picture.fill(Qt::blue);
        first = picture.constBits();
    }
    // Memory fresh from the kernel is cleared; the memory kept still holds the last picture.
    QImage next = allocateRgb32(kPictureWidth, kPictureHeight - 10);
    EXPECT_EQ(next.constBits(), first) << "a picture that fits takes the memory kept";
    EXPECT_EQ(next.pixel(kPictureWidth / 2, kPictureHeight / 2), qRgb(0, 0, 255));
    QImage alongside = allocateRgb32(kPictureWidth, kPictureHeight);
    EXPECT_NE(alongside.constBits(), next.constBits()) << "memory in use is never handed out twice";
    next = QImage();
    const QImage larger = allocateRgb32(kPictureWidth, 2 * kPictureHeight);
    ASSERT_FALSE(larger.isNull());
    EXPECT_NE(larger.constBits(), first) << "a picture that does not fit gets memory of its own";
    // Every row of the larger picture can be written: it did not get the smaller block.
    QImage writable = larger;
    writable.fill(Qt::red);
    EXPECT_EQ(writable.pixel(kPictureWidth - 1, 2 * kPictureHeight - 1), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace vm
