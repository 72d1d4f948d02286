/*
 * Exports the fixture's label and preview to BMP or JPEG and reads the written file back to check
 * it. The stamp's place, its clipping at the edges and the canvas of a cleared preview are judged
 * by dark pixels, the quality level by the quantisation table. The last tests provoke failures and
 * check that no file appears or that the earlier one keeps its bytes.
 */
#include "stamp/export.h"
#include "core/error.h"
#include "picture/picture_loader.h"
#include "tests/stamp/export_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vm {
namespace {

TEST_F(ExportTest, StampStandsAtTheLabelsPlaceRelativeToThePicture) {
    struct Case {
        QPoint origin;
        QPoint labelPos;
        QPoint onPicture;
    } cases[] = {
        {{0, 0}, {50, 30}, {50, 30}},
        {{-40, -10}, {10, 20}, {50, 30}},  // scrolled: the place on the picture is the same
    };
    // The place on the picture is the label's position less the preview's origin: 10 - (-40) = 50
    // and 20 - (-10) = 30.
    for (const Case& c : cases) {
        preview_.setOrigin(c.origin);
        label_.setLabelLeft(c.labelPos.x());
        label_.setLabelTop(c.labelPos.y());
        const QString out = dir_.filePath(QStringLiteral("out"));
        exportStampedBmp(out, label_, preview_);
        const QImage written = loadPicture(out + QStringLiteral(".bmp")).pixels();
        ASSERT_EQ(written.size(), QSize(200, 100));
        const QRect dark = darkArea(written);
        ASSERT_FALSE(dark.isEmpty());
        const QRect cell(c.onPicture, label_.size());
        EXPECT_TRUE(cell.contains(dark)) << "ink outside the label's cell: " << dark.x() << "," << dark.y() << " "
                                         << dark.width() << "x" << dark.height() << " cell " << cell.width() << "x"
                                         << cell.height();
        // Containment alone would also hold for a stray speck, so the ink must span more than half
        // the cell.
        EXPECT_GT(dark.width(), cell.width() / 2);
    }
}

TEST_F(ExportTest, TextBeyondTheEdgeIsCutAndTextBelowThePictureIsLost) {
    // Ten of the picture's 200 columns remain to the right of 190, so the ink has to run up to the
    // last one, 199.
    label_.setLabelLeft(190);
    exportStampedBmp(dir_.filePath(QStringLiteral("edge")), label_, preview_);
    const QRect dark = darkArea(loadPicture(dir_.filePath(QStringLiteral("edge.bmp"))).pixels());
    EXPECT_FALSE(dark.isEmpty());
    EXPECT_EQ(dark.right(), 199);

    // The picture's last row is 99, so a label at 150 has no row in common with it.
    label_.setLabelTop(150);
    exportStampedBmp(dir_.filePath(QStringLiteral("below")), label_, preview_);
    EXPECT_TRUE(darkArea(loadPicture(dir_.filePath(QStringLiteral("below.bmp"))).pixels()).isEmpty());
}

TEST_F(ExportTest, EmptyPreviewGivesAWhiteCanvasOfTheLastSizeWithTheStamp) {
    preview_.clear();
    exportStampedJpeg(dir_.filePath(QStringLiteral("empty")), label_, preview_, QStringLiteral("100"));
    const QImage written = loadPicture(dir_.filePath(QStringLiteral("empty.jpg"))).pixels();
    EXPECT_EQ(written.size(), QSize(200, 100));
    EXPECT_FALSE(darkArea(written).isEmpty());
    // This pixel lies left of the label, which starts at 50, and shows that the canvas is filled
    // with white.
    EXPECT_EQ(qGray(written.pixel(5, 95)), 255);
}

TEST_F(ExportTest, LevelGivesTheQualityByItsLowEightBits) {
    // libjpeg's standard luminance table starts with 16, scaled by the quality and kept 1..255.
    struct Case {
        const char* level;
        int firstQuant;
    } cases[] = {
        {"80", 6}, {"0", 255}, {"100", 1}, {"256", 255}, {"300", 18}, {"-5", 1}, {"$50", 6}, {" 50", 16},
    };
    // 300 keeps 300 - 256 = 44: the scale is 5000 / 44 = 113, and (16 * 113 + 50) / 100 gives 18.
    // -5 becomes 251, which libjpeg limits to 100, and "$50" is read as hexadecimal 80.
    for (const Case& c : cases) {
        const QString out = dir_.filePath(QStringLiteral("q"));
        exportStampedJpeg(out, label_, preview_, QString::fromLatin1(c.level));
        EXPECT_EQ(firstQuantValue(test::readBytes(out + QStringLiteral(".jpg"))), c.firstQuant) << c.level;
    }
}

TEST_F(ExportTest, LevelThatIsNoNumberFailsBeforeAnyFileIsTouched) {
    for (const QString& level : {QStringLiteral("abc"), QString()}) {
        const QString out = dir_.filePath(QStringLiteral("bad"));
        try {
            exportStampedJpeg(out, label_, preview_, level);
            ADD_FAILURE() << "no error for " << level.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Не удалось сохранить картинку \"%1.jpg\": уровень сжатия \"%2\" — "
                                                  "не целое число; задайте его в окне «Сжатие».")
                                       .arg(out, level));
        }
        EXPECT_FALSE(QFile::exists(out + QStringLiteral(".jpg")));
    }
}

TEST_F(ExportTest, FailedWriteKeepsTheEarlierFile) {
    const QString target = dir_.filePath(QStringLiteral("kept.jpg"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("earlier");
    // Closing flushes the bytes, so the file is complete on disk before the export meets it.
    file.close();
    ::chmod(QFile::encodeName(target).constData(), 0444);
    EXPECT_THROW(exportStampedJpeg(target, label_, preview_, QStringLiteral("80")), Error);
    EXPECT_EQ(test::readBytes(target), QByteArray("earlier"));

    EXPECT_THROW(exportStampedBmp(dir_.filePath(QStringLiteral("no/such/folder/x")), label_, preview_), Error);
}

}  // namespace
}  // namespace vm
