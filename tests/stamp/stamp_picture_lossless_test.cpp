#include "stamp/stamp_picture.h"

#include "core/messages.h"
#include "picture/exif_data.h"
#include "picture/jpeg_codec.h"
#include "picture/jpeg_metadata.h"
#include "stamp/stamped_canvas.h"
#include "tests/picture/codec_test_pictures.h"
#include "tests/stamp/stamp_test_pictures.h"
#include "tests/support/exif_builder.h"
#include "tests/support/file_fixture.h"
#include "tests/support/temp_pictures.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace vm {
namespace {

using test::darkArea;
using test::encoded;
using test::photo;

// The quantization segments of a file, as they stand.
QByteArray quantizationSegments(const QByteArray& jpeg) {
    QByteArray tables;
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    for (qsizetype at = jpeg.indexOf("\xFF\xDB"); at >= 0 && at < scan; at = jpeg.indexOf("\xFF\xDB", at + 2)) {
        const int length = static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]);
        tables += jpeg.mid(at, length + 2);
    }
    return tables;
}

class StampPictureLosslessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        recipe_.font.font.setPixelSize(30);
        recipe_.font.color = Qt::black;
        recipe_.inscription = QStringLiteral("XX");
        recipe_.place = {50, 40, std::nullopt};
        recipe_.lossless = true;
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // The output's bytes, stamped with the recipe and with the option off.
    std::pair<QByteArray, QByteArray> withAndWithout(const QString& source, StampedPicture& stamped) {
        stamped = stampPicture(source, recipe_, path("kept"), OutputKind::Jpeg);
        StampRecipe usual = recipe_;
        usual.lossless = false;
        stampPicture(source, usual, path("usual"), OutputKind::Jpeg);
        return {test::readBytes(path("kept.jpg")), test::readBytes(path("usual.jpg"))};
    }

    QTemporaryDir dir_;
    StampRecipe recipe_;
};

// The output keeps the source's tables, whatever quality is chosen, and its pixels outside the
// stamp's MCUs and the MCU around them; the stamp stands where the usual way puts it.
TEST_F(StampPictureLosslessTest, OnlyTheStampsBlocksChange) {
    const QImage picture = photo(203, 150);
    const QByteArray source = encoded(picture, 92);
    test::writeBytes(path("in.jpg"), source);
    recipe_.quality = 20;
    StampedPicture stamped;
    const auto [kept, usual] = withAndWithout(path("in.jpg"), stamped);
    EXPECT_TRUE(stamped.encodedWhole.isEmpty()) << stamped.encodedWhole.toStdString();
    EXPECT_EQ(quantizationSegments(kept), quantizationSegments(source));
    EXPECT_NE(quantizationSegments(usual), quantizationSegments(source));

    const QImage before = decodeJpeg(source), after = decodeJpeg(kept);
    ASSERT_EQ(after.size(), before.size());
    const QRect area = stampArea(before.size(), stamped.text, recipe_.font.font, stamped.place, recipe_.look.backing);
    const QRect around(QPoint((area.left() / 16 - 1) * 16, (area.top() / 16 - 1) * 16),
                       QPoint((area.right() / 16 + 2) * 16 - 1, (area.bottom() / 16 + 2) * 16 - 1));
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (!around.contains(x, y)) {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
        }
    }
    // The picture shown is the source's, without the stamp.
    EXPECT_EQ(stamped.picture.pixels(), before);

    // The same stamp as the usual way gives at the source's quality, within what a JPEG changes
    // at its edges.
    StampRecipe sameQuality = recipe_;
    sameQuality.lossless = false;
    sameQuality.quality = 92;
    stampPicture(path("in.jpg"), sameQuality, path("usual"), OutputKind::Jpeg);
    const QRect keptStamp = darkArea(after, 60),
                usualStamp = darkArea(decodeJpeg(test::readBytes(path("usual.jpg"))), 60);
    ASSERT_FALSE(usualStamp.isEmpty());
    EXPECT_LE(std::abs(keptStamp.left() - usualStamp.left()), 2);
    EXPECT_LE(std::abs(keptStamp.right() - usualStamp.right()), 2);
    EXPECT_LE(std::abs(keptStamp.top() - usualStamp.top()), 2);
    EXPECT_LE(std::abs(keptStamp.bottom() - usualStamp.bottom()), 2);
}

// Where the blocks cannot be kept the picture is stamped the usual way, byte for byte, and the
// stamping says why, naming the output.
TEST_F(StampPictureLosslessTest, WhatCannotKeepItsBlocksIsStampedTheUsualWayAndSaysSo) {
    const QImage picture = photo(64, 48);
    test::writePicture(path("in.bmp"), 64, 48, Qt::white);
    test::writeBytes(path("arithmetic.jpg"),
                     test::runTool(QStringLiteral("cjpeg"), {"-arithmetic"}, test::asPpm(picture)));
    test::writeBytes(path("cmyk.jpg"), test::readFileBytes(QStringLiteral(VM_FIXTURES "/cmyk_adobe.jpg")));
    test::ExifFields exif;
    exif.orientation = 6;
    test::writeBytes(path("turned.jpg"), test::withMarkers(encoded(picture, 92), {{0xE1, test::exifPayload(exif)}}));
    const struct Case {
        const char* source;
        bool upright;
        QString reason;
    } cases[] = {
        {"in.bmp", false, message::kBlocksSourceNotJpeg},
        {"arithmetic.jpg", false, message::kBlocksArithmetic},
        {"cmyk.jpg", false, message::kBlocksColourSpace},
        {"turned.jpg", true, message::kBlocksTurnedUpright},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        recipe_.upright = c.upright;
        recipe_.place = {2, 2, std::nullopt};
        StampedPicture stamped;
        const auto [kept, usual] = withAndWithout(path(c.source), stamped);
        EXPECT_EQ(stamped.encodedWhole, message::encodedWhole(path("kept.jpg"), c.reason));
        EXPECT_EQ(kept, usual);
    }
}

// A turned picture kept upright without the option keeps its blocks once the turning is off:
// the tag then stays as the source has it.
TEST_F(StampPictureLosslessTest, AnUnturnedPictureKeepsItsBlocksAndItsTag) {
    test::ExifFields exif;
    exif.orientation = 6;
    const QByteArray source = test::withMarkers(encoded(photo(64, 48), 92), {{0xE1, test::exifPayload(exif)}});
    test::writeBytes(path("turned.jpg"), source);
    recipe_.keepMetadata = true;
    const StampedPicture stamped = stampPicture(path("turned.jpg"), recipe_, path("out"), OutputKind::Jpeg);
    EXPECT_TRUE(stamped.encodedWhole.isEmpty());
    const QByteArray out = test::readBytes(path("out.jpg"));
    EXPECT_EQ(quantizationSegments(out), quantizationSegments(source));
    EXPECT_EQ(readExif(jpegMetadata(out).exif).orientation, 6);
}

// Saving from the window with the blocks kept decodes nothing for the window, which goes on
// showing what it holds; a picture whose blocks cannot be kept is still stamped the usual way.
TEST_F(StampPictureLosslessTest, SavingFromTheWindowDecodesNothingForIt) {
    const QByteArray source = encoded(photo(64, 48), 92);
    test::writeBytes(path("in.jpg"), source);
    test::writePicture(path("in.bmp"), 64, 48, Qt::white);
    const Preview shown;
    const StampedPicture kept = stampPicture(path("in.jpg"), recipe_, path("kept"), OutputKind::Jpeg, shown);
    EXPECT_TRUE(kept.picture.isNull());
    EXPECT_EQ(quantizationSegments(test::readBytes(path("kept.jpg"))), quantizationSegments(source));

    const StampedPicture bitmap = stampPicture(path("in.bmp"), recipe_, path("bitmap"), OutputKind::Jpeg, shown);
    EXPECT_EQ(bitmap.encodedWhole, message::encodedWhole(path("bitmap.jpg"), message::kBlocksSourceNotJpeg));
    StampRecipe usual = recipe_;
    usual.lossless = false;
    stampPicture(path("in.bmp"), usual, path("usual"), OutputKind::Jpeg);
    EXPECT_EQ(test::readBytes(path("bitmap.jpg")), test::readBytes(path("usual.jpg")));
}

}  // namespace
}  // namespace vm
