#include "picture/upright_rows.h"
#include "picture/decoded_picture.h"

#include "tests/picture/codec_test_pictures.h"
#include "tests/support/upright_reference.h"

#include <gtest/gtest.h>
#include <cstring>

namespace vm {
namespace {

bool rowEquals(const unsigned char* row, const QImage& expected, int y) {
    return std::memcmp(row, expected.constScanLine(y), static_cast<size_t>(expected.width()) * 4) == 0;
}

// Every orientation, read the ways an encoder reads it: top to bottom for JPEG, bottom to top
// for BMP, and a stretch in the middle first, as the stamp's rows are. The sizes leave a
// part-filled band and part-filled blocks of four in both directions.
TEST(UprightRows, GiveTheUprightPictureInAnyOrder) {
    const QImage stored = test::gradientPicture(37, 23);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QImage expected = test::uprightReference(stored, orientation);
        const DecodedPicture picture = DecodedPicture::fromStored(stored, orientation);
        ASSERT_EQ(picture.size(), expected.size());

        UprightRows rows(picture);
        for (int y = 20; y < 24 && y < expected.height(); ++y) EXPECT_TRUE(rowEquals(rows.row(y), expected, y)) << y;
        for (int y = 0; y < expected.height(); ++y) EXPECT_TRUE(rowEquals(rows.row(y), expected, y)) << y;
        for (int y = expected.height() - 1; y >= 0; --y) EXPECT_TRUE(rowEquals(rows.row(y), expected, y)) << y;
    }
}

// The part of the picture that the preview paints, anywhere in it.
TEST(UprightRows, RegionsAreCutFromTheUprightPicture) {
    const QImage stored = test::gradientPicture(37, 23);
    const QRect areas[] = {{0, 0, 1, 1}, {3, 5, 9, 6}, {0, 0, 23, 37}, {10, 30, 13, 7}};
    for (int orientation : {1, 3, 5, 6, 7, 8}) {
        SCOPED_TRACE(orientation);
        const QImage expected = test::uprightReference(stored, orientation);
        const DecodedPicture picture = DecodedPicture::fromStored(stored, orientation);
        for (const QRect& area : areas) {
            if (!expected.rect().contains(area)) continue;
            EXPECT_EQ(picture.region(area), expected.copy(area)) << area.x() << "," << area.y();
        }
    }
}

}  // namespace
}  // namespace vm
