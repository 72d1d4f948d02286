#include "stamp/stamp_picture.h"
#include "tests/stamp/stamp_picture_fixture.h"

#include "core/error.h"
#include "core/messages.h"
#include "picture/decoding_picture.h"
#include "picture/jpeg_codec.h"
#include "picture/picture_loader.h"
#include "stamp/stamp_painter.h"
#include "tests/stamp/stamp_test_pictures.h"
#include "tests/support/exif_builder.h"
#include "tests/support/file_fixture.h"
#include "tests/support/temp_pictures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace vm {
namespace {

using test::darkArea;
using test::encoded;
using test::photo;

// The first value of the first quantisation table in a JPEG file.
int firstQuantValue(const QByteArray& jpeg) {
    const qsizetype at = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
    return at < 0 ? -1 : static_cast<unsigned char>(jpeg[at + 5]);
}

// The stamp's cell on the picture: where its line stands and how large it is drawn.
QRect cellOf(const StampedPicture& stamped, const StampFont& font) {
    const QFontMetrics metrics(font.font);
    return {stamped.place, QSize(metrics.horizontalAdvance(stamped.text), metrics.height())};
}

TEST_F(StampPictureTest, StampStandsAtItsPlaceOnThePicture) {
    struct Case {
        const char* what;
        StampPlace place;
        int left;  // where it must stand; -1: flush with the right edge
    } cases[] = {
        {"fixed", {50, 30, std::nullopt}, 50},
        {"a fraction of the width", {0, 30, 0.3}, 60},
        {"a fraction pulled back inside the picture", {0, 30, 0.9}, -1},
    };
    recipe_.font.font.setPixelSize(16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recipe_.place = c.place;
        const StampedPicture stamped = stampPicture(picture_, recipe_, path(QStringLiteral("out")), OutputKind::Bmp);
        const QImage written = loadPicture(path(QStringLiteral("out.bmp"))).pixels();
        ASSERT_EQ(written.size(), QSize(200, 100));
        const QRect cell = cellOf(stamped, recipe_.font);
        EXPECT_EQ(stamped.place.x(), c.left >= 0 ? c.left : 200 - cell.width());
        const QRect dark = darkArea(written);
        ASSERT_FALSE(dark.isEmpty());
        EXPECT_TRUE(cell.contains(dark));
        EXPECT_GT(dark.width(), cell.width() / 2);
        EXPECT_EQ(stamped.picture.size(), QSize(200, 100));
    }
}

TEST_F(StampPictureTest, TextBeyondTheEdgeIsCutAndTextBelowThePictureIsLost) {
    recipe_.place = {190, 30, std::nullopt};
    stampPicture(picture_, recipe_, path(QStringLiteral("edge")), OutputKind::Bmp);
    const QRect dark = darkArea(loadPicture(path(QStringLiteral("edge.bmp"))).pixels());
    EXPECT_FALSE(dark.isEmpty());
    EXPECT_EQ(dark.right(), 199);

    recipe_.place = {50, 150, std::nullopt};
    stampPicture(picture_, recipe_, path(QStringLiteral("below")), OutputKind::Jpeg);
    EXPECT_TRUE(darkArea(loadPicture(path(QStringLiteral("below.jpg"))).pixels()).isEmpty());
}

TEST_F(StampPictureTest, LevelGivesTheQualityByItsLowEightBits) {
    // libjpeg's standard luminance table starts with 16, scaled by the quality and kept 1..255.
    struct Case {
        const char* level;
        int firstQuant;
    } cases[] = {
        {"80", 6}, {"0", 255}, {"100", 1}, {"256", 255}, {"300", 18}, {"-5", 1}, {"$50", 6}, {" 50", 16},
    };
    for (const Case& c : cases) {
        SessionState session;
        session.level = QString::fromLatin1(c.level);
        const StampRecipe recipe = recipeFromSession(session, {}, recipe_.font, recipe_.place);
        stampPicture(picture_, recipe, path(QStringLiteral("q")), OutputKind::Jpeg);
        EXPECT_EQ(firstQuantValue(test::readBytes(path(QStringLiteral("q.jpg")))), c.firstQuant) << c.level;
    }
}

// No JPEG is written at a level that is no number; a BMP needs none.
TEST_F(StampPictureTest, LevelThatIsNoNumberFailsBeforeAnyFileIsTouched) {
    for (const QString& level : {QStringLiteral("abc"), QString()}) {
        SessionState session;
        session.level = level;
        const StampRecipe recipe = recipeFromSession(session, {}, recipe_.font, recipe_.place);
        const QString out = path(QStringLiteral("bad"));
        try {
            stampPicture(picture_, recipe, out, OutputKind::Jpeg);
            ADD_FAILURE() << "no error for " << level.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Не удалось сохранить картинку \"%1.jpg\": уровень сжатия \"%2\" — "
                                                  "не целое число; задайте его в окне «Сжатие».")
                                       .arg(out, level));
        }
        EXPECT_FALSE(QFile::exists(out + QStringLiteral(".jpg")));
        EXPECT_NO_THROW(stampPicture(picture_, recipe, out, OutputKind::Bmp));
    }
}

TEST_F(StampPictureTest, FailedWriteKeepsTheEarlierFile) {
    const QString target = path(QStringLiteral("kept.jpg"));
    test::writeBytes(target, "earlier");
    ::chmod(QFile::encodeName(target).constData(), 0444);
    EXPECT_THROW(stampPicture(picture_, recipe_, target, OutputKind::Jpeg), Error);
    EXPECT_EQ(test::readBytes(target), QByteArray("earlier"));

    EXPECT_THROW(stampPicture(picture_, recipe_, path(QStringLiteral("no/such/folder/x")), OutputKind::Bmp), Error);
}

// A source that cannot be read is the source's fault: it says so in the picture's own words,
// whether it fails at once or halfway through its rows, and nothing is written.
TEST_F(StampPictureTest, UnreadableSourceIsReportedAsSuchAndNothingIsWritten) {
    const QByteArray whole = encoded(photo(64, 256));
    test::writeBytes(path(QStringLiteral("cut.jpg")), whole.left(whole.size() * 2 / 3));
    test::writeBytes(path(QStringLiteral("empty.jpg")), {});
    const struct {
        QString source;
        QString message;
    } cases[] = {
        {path(QStringLiteral("gone.jpg")), {}},
        {path(QStringLiteral("empty.jpg")),
         message::cannotOpenPicture(QStringLiteral("JPEG"), path(QStringLiteral("empty.jpg")), message::kFileEmpty)},
        {path(QStringLiteral("cut.jpg")), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const QString out = path(QStringLiteral("out"));
        try {
            stampPicture(c.source, recipe_, out, OutputKind::Jpeg);
            ADD_FAILURE() << "no error";
        } catch (const PictureUnreadable& e) {
            EXPECT_TRUE(e.message().contains(c.source)) << e.message().toStdString();
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.message(), c.message);
            }
        }
        EXPECT_FALSE(QFile::exists(out + QStringLiteral(".jpg")));
    }
}

// What the output must be: the whole picture decoded first, the line drawn onto a copy of it,
// and the copy encoded. The program encodes while it decodes and draws on a strip; the bytes
// must not change for it.
QByteArray referenceBytes(const QString& source, int orientation, const StampedPicture& stamped,
                          const StampRecipe& recipe) {
    QImage picture = loadPicture(source, orientation).region(QRect(QPoint(), stamped.picture.size()));
    QPainter painter(&picture);
    drawStampText(painter, stamped.place, stamped.text, recipe.font);
    painter.end();
    return encoded(picture, *recipe.quality);
}

// Recipes over sources that stream their rows (stored upright, or mirrored) and sources that
// give them only once decoded (turned, flipped, a bitmap): the bytes are those of decoding
// first and encoding after.
TEST_F(StampPictureTest, PipelineWritesTheBytesOfDecodingFirst) {
    struct Case {
        const char* what;
        QSize size;
        int orientation;
        const char* extension;
        StampPlace place;
        int pixelSize;
        int quality;
    } cases[] = {
        {"upright, stamp near the top", {640, 480}, 1, "jpg", {20, 10, std::nullopt}, 24, 80},
        {"upright, stamp across the last rows", {333, 517}, 1, "jpg", {0, 500, 0.5}, 40, 95},
        {"mirrored", {320, 200}, 2, "jpg", {100, 100, std::nullopt}, 18, 50},
        {"half turned", {320, 200}, 3, "jpg", {10, 150, std::nullopt}, 18, 80},
        {"quarter turned", {320, 200}, 6, "jpg", {10, 250, std::nullopt}, 30, 80},
        {"bitmap", {301, 157}, 1, "bmp", {5, 60, std::nullopt}, 22, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = path(QStringLiteral("src.") + QLatin1String(c.extension));
        const QImage stored = photo(c.size.width(), c.size.height());
        if (QLatin1String(c.extension) == QLatin1String("bmp")) {
            ASSERT_TRUE(stored.save(source, "BMP"));
        } else {
            test::ExifFields exif;
            exif.orientation = c.orientation;
            test::writeBytes(source, test::withMarkers(encoded(stored), {{0xE1, test::exifPayload(exif)}}));
        }
        StampRecipe recipe = recipe_;
        recipe.upright = true;
        recipe.place = c.place;
        recipe.font.font.setPixelSize(c.pixelSize);
        recipe.quality = c.quality;
        const StampedPicture stamped = stampPicture(source, recipe, path(QStringLiteral("out")), OutputKind::Jpeg);
        EXPECT_EQ(test::readBytes(path(QStringLiteral("out.jpg"))),
                  referenceBytes(source, c.orientation, stamped, recipe));
        EXPECT_EQ(stamped.picture.pixels(), loadPicture(source, c.orientation).pixels());
    }
}

// However the two threads' speeds fall, the encoder writes the same bytes: a decoder that
// dawdles over each band, and one that races ahead of an encoder held up on every row.
TEST_F(StampPictureTest, PipelineBytesDoNotDependOnWhichThreadIsSlower) {
    const QString source = path(QStringLiteral("src.jpg"));
    test::writeBytes(source, encoded(photo(480, 360)));
    StampFont font = recipe_.font;
    font.font.setPixelSize(26);
    const QPoint place(30, 170);
    const QString text = QStringLiteral("05.03.2007 Dawn");
    const auto bytesWith = [&](std::function<void()> pace) {
        DecodingPicture picture(readPictureFile(source), 1, std::move(pace));
        return stampedJpegBytes(picture, text, font, place, 85);
    };
    const QByteArray steady = bytesWith({});
    EXPECT_EQ(bytesWith([] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }), steady);

    // The encoder, held up, finds every row already written.
    DecodingPicture ahead(readPictureFile(source), 1);
    ahead.finish();
    EXPECT_EQ(stampedJpegBytes(ahead, text, font, place, 85), steady);
}

}  // namespace
}  // namespace vm
