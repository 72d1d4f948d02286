#include "picture/jpeg_codec.h"
#include "picture/picture_loader.h"
#include "stamp/refresh_stamp.h"
#include "stamp/stamp_picture.h"
#include "tests/picture/codec_test_pictures.h"
#include "tests/support/exif_builder.h"
#include "tests/support/file_fixture.h"
#include "tests/support/temp_pictures.h"
#include "tests/support/upright_reference.h"
#include "tests/ui/window_fixture.h"
#include "ui/preview_area.h"

#include <algorithm>
#include <cstdlib>

#include <QScrollBar>
#include <QTemporaryDir>

namespace vm::test {
namespace {

class PreviewPaintTest : public WindowFixture {};

// The preview paints only the part it is asked for: the whole picture, or the strips that
// scrolling uncovers. A picture lying on its side is turned for each of them.
TEST_F(PreviewPaintTest, EachPartIsPaintedUpright) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray jpeg = encodeJpeg(rowsOf(gradientPicture(61, 37)), 95);
    const QImage stored = decodeJpeg(jpeg);
    Workspace& ws = window_->workspace();
    ws.session.upright = true;

    for (const int orientation : {1, 3, 6, 8}) {
        SCOPED_TRACE(orientation);
        ExifFields exif;
        exif.orientation = orientation;
        const QString path = dir.filePath(QStringLiteral("picture%1.jpg").arg(orientation));
        writeBytes(path, withMarkers(jpeg, {{0xE1, exifPayload(exif)}}));
        const QImage expected = uprightReference(stored, orientation);

        ws.preview.load(path, ws.session.upright);
        goIdle();
        PictureView* view = window_->previewArea()->picture();
        ASSERT_EQ(view->size(), expected.size());
        for (const QRect& part : {QRect(QPoint(0, 0), expected.size()), QRect(5, 9, 20, 27), QRect(30, 20, 7, 11)}) {
            QImage painted(expected.size(), QImage::Format_RGB32);
            painted.fill(Qt::black);
            view->render(&painted, part.topLeft(), QRegion(part));
            EXPECT_EQ(painted.copy(part), expected.copy(part)) << part.x() << "," << part.y();
        }
    }
}

// The part of the picture in view, which a run that keeps blocks decodes alone, is the whole
// viewport, whether the scroll bars that a large picture brings take room from it or not.
TEST_F(PreviewPaintTest, ThePartInViewFillsTheViewport) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Workspace& ws = window_->workspace();
    PreviewArea* area = window_->previewArea();
    for (const QSize size : {QSize(1500, 1200), QSize(40, 30), QSize(1500, 1200)}) {
        SCOPED_TRACE(size.width());
        const QString path = dir.filePath(QStringLiteral("picture%1.jpg").arg(size.width()));
        writeBytes(path, encodeJpeg(rowsOf(gradientPicture(size.width(), size.height())), 90));
        ws.preview.load(path);
        goIdle();
        EXPECT_EQ(ws.preview.visibleArea(),
                  QRect(QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()),
                        area->viewport()->size()));
    }
}

// What the preview shows is what is written: the stamp at the same pixel size with the same
// backing at the same place, for a batch (by the fractions) and for "Cохранить как..." (as shown).
// The window clips the stamp to its own area, which may shade the smoothed edge of an outline
// a few steps otherwise; nothing else may differ.
TEST_F(PreviewPaintTest, StampFollowingThePictureIsShownAsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("photo.bmp"));
    writePicture(path, 320, 240, QColor(250, 240, 200));
    setFileTime(path, QDateTime(QDate(2007, 3, 5), QTime(9, 5, 8)));
    Workspace& ws = window_->workspace();
    ws.regionalFormat = RegionalFormat{};
    ws.session.currentPicture = path;
    ws.session.text = QStringLiteral("Rome");
    ws.preview.load(path);
    refreshStamp(ws.session, ws.regionalFormat, ws.label);
    StampFont font = ws.label.font();
    font.color = QColor(255, 220, 0);
    ws.label.setFont(font);

    for (const StampBacking backing : {StampBacking::Outline, StampBacking::Shadow, StampBacking::Box}) {
        SCOPED_TRACE(static_cast<int>(backing));
        ws.session.stampHeight = 8;
        ws.session.backing = backing;
        ws.placement.setLook(lookOf(ws.session));
        ws.placement.setRoomFractions({1, 1});
        goIdle();
        QImage shown(320, 240, QImage::Format_RGB32);
        window_->previewArea()->widget()->render(&shown);

        for (const StampPlace& place : {ws.placement.placeForEachPicture(), ws.placement.placeShown()}) {
            const StampRecipe recipe = recipeFromSession(ws.session, ws.regionalFormat, ws.label.font(), place);
            const StampedPicture stamped =
                stampPicture(path, recipe, dir.filePath(QStringLiteral("out")), OutputKind::Bmp);
            EXPECT_EQ(stamped.place, QPoint(ws.label.labelLeft(), ws.label.labelTop()));
            const QImage written = loadPicture(dir.filePath(QStringLiteral("out.bmp"))).pixels();
            ASSERT_EQ(written.size(), shown.size());
            int differing = 0;
            int worst = 0;
            for (int y = 0; y < 240; ++y) {
                for (int x = 0; x < 320; ++x) {
                    const QRgb a = written.pixel(x, y);
                    const QRgb b = shown.pixel(x, y);
                    const int apart = std::max(
                        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                    if (apart > 0) ++differing;
                    worst = std::max(worst, apart);
                }
            }
            if (backing != StampBacking::Outline) {
                EXPECT_EQ(differing, 0);
            }
            EXPECT_LE(worst, 24);
            EXPECT_LT(differing, ws.label.width() * ws.label.size().height() / 8);
        }
    }
}

}  // namespace
}  // namespace vm::test
