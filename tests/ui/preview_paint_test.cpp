#include "picture/jpeg_codec.h"
#include "tests/picture/codec_test_pictures.h"
#include "tests/support/exif_builder.h"
#include "tests/support/file_fixture.h"
#include "tests/support/upright_reference.h"
#include "tests/ui/window_fixture.h"
#include "ui/preview_area.h"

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

}  // namespace
}  // namespace vm::test
