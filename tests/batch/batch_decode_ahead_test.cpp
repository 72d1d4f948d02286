#include "list/list_commands.h"
#include "picture/picture_loader.h"
#include "tests/batch/batch_fixture.h"
#include "tests/support/exif_builder.h"

namespace vm::test {
namespace {

// Pictures that do not stream their rows (bitmaps, and photographs turned upright) decode the
// next entry while they encode. Whatever the person changes between two pictures, each output
// is still the picture its entry names, turned as the choice at its start says.
class BatchPipelineDecodeAheadTest : public BatchTest {
protected:
    BatchPipelineDecodeAheadTest() {
        for (char letter = 'a'; letter <= 'e'; ++letter)
            bitmaps_ << source(QChar(letter) + QStringLiteral(".bmp"), 10 * (letter - 'a' + 1));
    }

    // A photograph 40 x 20 as stored, meant to be seen turned a quarter: 20 x 40.
    QString turnedPhoto(const QString& name) {
        QString path = source(name, 40, 20);
        ExifFields exif;
        exif.orientation = 6;
        writeBytes(path, withMarkers(readBytes(path), {{0xE1, exifPayload(exif)}}));
        return path;
    }

    QStringList bitmaps_;
};

TEST_F(BatchPipelineDecodeAheadTest, EntryChangedBeforeItsTurnIsWrittenAsTheListSays) {
    const struct {
        const char* what;
        std::function<void()> act;
        QStringList written;  // output names
        QList<int> widths;
    } cases[] = {
        {"the next entry removed",
         [&] {
             ws_.list.setCurrent(1);
             ws_.list.select(1);
             removeSelected(ws_);
         },
         {"a.jpg", "c.jpg", "d.jpg"},
         {10, 30, 40}},
        {"the list cleared", [&] { clearList(ws_); }, {"a.jpg"}, {10}},
        {"nothing", [] {}, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, {10, 20, 30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(out_).removeRecursively();
        makeFolder(QStringLiteral("out"));
        dialogs_.shown.clear();
        yields_ = 0;
        setList(bitmaps_.mid(0, 4), 0);
        onYield_ = [&](int yield) {
            if (yield == 2) c.act();
        };
        run_.startBatch();
        EXPECT_EQ(QDir(out_).entryList(QDir::Files), c.written);
        for (int i = 0; i < c.written.size(); ++i)
            EXPECT_EQ(pictureSize(output(c.written[i])).width(), c.widths[i]) << c.written[i].toStdString();
        EXPECT_EQ(dialogs_.shown.filter(QStringLiteral("inform: ")), QStringList{kDone});
    }
}

TEST_F(BatchPipelineDecodeAheadTest, TurningChangedBeforeAPictureStartsAppliesToIt) {
    setList({turnedPhoto(QStringLiteral("a.jpg")), turnedPhoto(QStringLiteral("b.jpg")),
             turnedPhoto(QStringLiteral("c.jpg"))},
            0);
    ws_.session.upright = true;
    onYield_ = [&](int yield) {
        if (yield == 2) ws_.session.upright = false;
        if (yield == 3) ws_.session.upright = true;
    };
    run_.startBatch();
    EXPECT_EQ(pictureSize(output(QStringLiteral("a.jpg"))), QSize(20, 40));
    EXPECT_EQ(pictureSize(output(QStringLiteral("b.jpg"))), QSize(40, 20));
    EXPECT_EQ(pictureSize(output(QStringLiteral("c.jpg"))), QSize(20, 40));
    EXPECT_EQ(ws_.preview.size(), QSize(20, 40)) << "the window shows the last picture as it was written";
}

// The run's first picture, when it is the one in view, is stamped from the pixels shown as long
// as its file still holds what was shown; a file changed since, to the same size, is read again.
TEST_F(BatchPipelineDecodeAheadTest, PictureInViewIsStampedAsItsFileNowStands) {
    const struct {
        const char* what;
        std::function<void()> act;  // after the picture is shown
        bool red;
    } cases[] = {
        {"the file as shown", [] {}, false},
        {"the file changed since", [&] { picture(QStringLiteral("src/a.bmp"), 10, 20, Qt::red); }, true},
        {"the view cleared", [&] { ws_.preview.clear(); }, false},
    };
    QList<QByteArray> asShown;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        source(QStringLiteral("a.bmp"), 10);
        setList(bitmaps_.mid(0, 2), 0);
        showCurrentEntry(ws_);
        c.act();
        run_.startBatch();
        const QColor corner = loadPicture(output(QStringLiteral("a.jpg"))).pixels().pixelColor(9, 19);
        EXPECT_EQ(corner.red() - corner.green() > 100, c.red) << corner.name().toStdString();
        if (!c.red) asShown << readBytes(output(QStringLiteral("a.jpg")));
    }
    ASSERT_EQ(asShown.size(), 2);
    EXPECT_EQ(asShown[0], asShown[1]) << "the pixels shown are the file's";
}

}  // namespace
}  // namespace vm::test
