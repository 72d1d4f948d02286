#include "core/messages.h"
#include "picture/jpeg_codec.h"
#include "stamp/stamp_look.h"
#include "stamp/stamp_picture.h"
#include "tests/batch/batch_fixture.h"
#include "tests/support/file_fixture.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace vm::test {
namespace {

using BatchKeptBlocksTest = BatchTest;

// With the blocks kept, each picture that had to be encoded whole is told as it is written,
// naming its output; the run itself still ends as a success.
TEST_F(BatchKeptBlocksTest, EachPictureEncodedWholeIsTold) {
    ws_.session.lossless = true;
    ws_.list.setEntries({source(QStringLiteral("a.jpg"), 10), source(QStringLiteral("b.bmp"), 11),
                         source(QStringLiteral("c.jpg"), 12)});
    QStringList notes;
    QObject::connect(&run_, &BatchRun::encodedWhole, [&](const QString& note) { notes << note; });
    run_.startBatch();
    EXPECT_EQ(notes,
              QStringList{message::encodedWhole(output(QStringLiteral("b.jpg")), message::kBlocksSourceNotJpeg)});
    EXPECT_EQ(dialogs_.shown.last(), kDone);
}

// With the blocks kept, the window gets only the part of each picture in view while the run
// goes on, decoded as the whole would be there; once the run has been told, the last one is
// loaded as the window shows pictures, around the part in view, which here is all of it.
TEST_F(BatchKeptBlocksTest, ThePreviewDecodesOnlyThePartInViewUntilTheRunEnds) {
    ws_.session.lossless = true;
    const QString first = source(QStringLiteral("a.jpg"), 90, 70), last = source(QStringLiteral("b.jpg"), 120, 80);
    ws_.list.setEntries({first, last});
    const QRect inView(10, 20, 30, 25);
    ws_.preview.setVisibleArea(inView);
    struct Seen {
        QSize held;
        QPoint origin;
        QSize size;
    };
    std::vector<Seen> seen;
    QObject::connect(&ws_.preview, &Preview::changed, [&] {
        seen.push_back({ws_.preview.picture().size(), ws_.preview.partOrigin(), ws_.preview.size()});
    });
    run_.startBatch();
    EXPECT_EQ(dialogs_.shown.last(), kDone);
    const auto shownAfterFirst =
        std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.size == QSize(90, 70); });
    ASSERT_NE(shownAfterFirst, seen.end());
    EXPECT_EQ(shownAfterFirst->held, inView.size());
    EXPECT_EQ(shownAfterFirst->origin, inView.topLeft());
    EXPECT_TRUE(ws_.preview.holdsPartOnly());
    QCoreApplication::processEvents();
    EXPECT_EQ(ws_.preview.picture().size(), QSize(120, 80));
    EXPECT_EQ(ws_.preview.partOrigin(), QPoint());
    EXPECT_FALSE(ws_.preview.holdsPartOnly());
    EXPECT_EQ(ws_.preview.picture().pixels(), decodeJpeg(readBytes(last)));
}

// A JPEG with a comment after its start that brings it to size bytes, at least 4 more than it
// has.
QByteArray withCommentToSize(const QByteArray& jpeg, qsizetype size) {
    const qsizetype length = size - jpeg.size() - 2;  // the comment's length counts its own two bytes
    QByteArray comment("\xFF\xFE");
    comment += static_cast<char>(length >> 8);
    comment += static_cast<char>(length & 0xFF);
    comment += QByteArray(length - 2, 'c');
    return jpeg.first(2) + comment + jpeg.sliced(2);
}

// The run's first picture, when the window holds it around the part in view, is taken from
// what the window holds as long as its file still holds the same bytes; a file changed since,
// to the same size, is read again, and the window shows the part of it as it now stands.
TEST_F(BatchKeptBlocksTest, PictureHeldInViewIsStampedAsItsFileNowStands) {
    ws_.session.lossless = true;
    const QString path = source(QStringLiteral("a.jpg"), 90, 70);
    const QByteArray grey = readBytes(path), red = readBytes(picture(QStringLiteral("red.jpg"), 90, 70, Qt::red));
    const qsizetype size = std::max(grey.size(), red.size()) + 8;
    const StampRecipe recipe =
        recipeFromSession(ws_.session, ws_.regionalFormat, ws_.label.font(), ws_.placement.placeForEachPicture());
    const QString alone = makeFolder(QStringLiteral("alone"));
    const QString second = source(QStringLiteral("b.jpg"), 40);
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "the file changed since" : "the file as held");
        writeBytes(path, withCommentToSize(grey, size));
        ws_.list.setEntries({path, second});
        ws_.session.currentPicture = path;
        ws_.preview.setVisibleArea(QRect(10, 20, 30, 25));
        ws_.preview.load(path, ws_.session);
        ASSERT_TRUE(ws_.preview.heldPart());
        if (changed) writeBytes(path, withCommentToSize(red, size));
        // What the window shows once the first picture is written, in the middle of the part in view.
        QColor shownAfterFirst;
        yields_ = 0;
        onYield_ = [&](int yield) {
            if (yield == 2)
                shownAfterFirst = ws_.preview.picture().pixels().pixelColor(25 - ws_.preview.partOrigin().x(),
                                                                            32 - ws_.preview.partOrigin().y());
        };
        run_.startBatch();
        ASSERT_EQ(dialogs_.shown.last(), kDone);
        stampPicture(path, recipe, alone + QStringLiteral("/a.jpg"), OutputKind::Jpeg);
        EXPECT_EQ(readBytes(output(QStringLiteral("a.jpg"))), readBytes(alone + QStringLiteral("/a.jpg")));
        EXPECT_EQ(shownAfterFirst.red() - shownAfterFirst.green() > 100, changed)
            << shownAfterFirst.name().toStdString();
    }
}

// A picture chosen between the end of the run and the whole of the last one being loaded
// stays shown.
TEST_F(BatchKeptBlocksTest, APictureChosenAfterTheRunIsNotReplaced) {
    ws_.session.lossless = true;
    const QString first = source(QStringLiteral("a.jpg"), 90, 70), last = source(QStringLiteral("b.jpg"), 120, 80);
    ws_.list.setEntries({first, last});
    ws_.preview.setVisibleArea(QRect(10, 20, 30, 25));
    run_.startBatch();
    ASSERT_TRUE(ws_.preview.holdsPartOnly());
    ws_.session.currentPicture = first;
    ws_.preview.load(first);
    QCoreApplication::processEvents();
    EXPECT_EQ(ws_.preview.picture().pixels(), decodeJpeg(readBytes(first)));
}

// With the stamp low in the pictures, each picture's rows are found before its turn while the
// one before it is stamped; the files are those each picture gives when stamped alone.
TEST_F(BatchKeptBlocksTest, RowsFoundBeforeTheirTurnGiveTheSameFiles) {
    ws_.session.lossless = true;
    ws_.session.stampHeight = 10;
    ws_.placement.setLook(lookOf(ws_.session));
    ws_.placement.setRoomFractions({1.0, 1.0});
    const QStringList names = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                               QStringLiteral("d.jpg")};
    QStringList sources;
    for (const QString& name : names) sources << source(name, 96, 480);
    ws_.list.setEntries(sources);
    const StampRecipe recipe =
        recipeFromSession(ws_.session, ws_.regionalFormat, ws_.label.font(), ws_.placement.placeForEachPicture());
    const QString alone = makeFolder(QStringLiteral("alone"));
    for (const QString& name : names) stampPicture(src_ + u'/' + name, recipe, alone + u'/' + name, OutputKind::Jpeg);
    // Where the run starts from the picture in view, the window tells how low its stamp stands,
    // and the second picture's rows are found while the first is stamped.
    for (const bool inView : {false, true}) {
        SCOPED_TRACE(inView ? "the first picture in view" : "no picture in view");
        if (inView) {
            ws_.session.currentPicture = sources.front();
            ws_.preview.setVisibleArea(QRect(0, 0, 50, 50));
            ws_.preview.load(sources.front(), ws_.session);
            ASSERT_TRUE(ws_.preview.heldPart());
        }
        run_.startBatch();
        ASSERT_EQ(dialogs_.shown.last(), kDone);
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(readBytes(output(name)), readBytes(alone + u'/' + name));
        }
    }
}

}  // namespace
}  // namespace vm::test
