#include "picture/jpeg_blocks.h"

#include "core/messages.h"
#include "picture/jpeg_codec.h"

#include "tests/picture/codec_jpeg_markers.h"
#include "tests/picture/codec_test_pictures.h"

#include <gtest/gtest.h>
#include <QMap>
#include <QPainter>

#include <optional>

namespace vm {
namespace {

using test::errorOf;
using test::JpegSegment;
using test::jpegSegments;

// A detailed picture: every pixel differs from its neighbours, so a block that is encoded again
// decodes differently from the source's.
QImage detailed(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (y * 23 + x) % 256, (x * y) % 256));
    return image;
}

QByteArray cjpeg(const QImage& source, const QStringList& arguments) {
    return test::runTool(QStringLiteral("cjpeg"), arguments, test::asPpm(source));
}

// The quantization tables a file defines, by number.
QMap<int, QByteArray> quantizationTables(const QByteArray& jpeg) {
    QMap<int, QByteArray> tables;
    for (const JpegSegment& s : jpegSegments(jpeg)) {
        if (s.marker != 0xDB) continue;
        for (qsizetype at = 0; at < s.payload.size();) {
            const int precisionAndId = test::byteAt(s.payload, at);
            const qsizetype size = (precisionAndId >> 4) ? 128 : 64;
            tables[precisionAndId & 0x0F] = s.payload.mid(at + 1, size);
            at += 1 + size;
        }
    }
    return tables;
}

// The frame header's payload: precision, size, and each component's number, sampling factors
// and table.
QByteArray frame(const QByteArray& jpeg) {
    for (const JpegSegment& s : jpegSegments(jpeg))
        if (s.marker >= 0xC0 && s.marker <= 0xC2) return s.payload;
    return {};
}

bool progressive(const QByteArray& jpeg) {
    return test::findSegment(jpegSegments(jpeg), 0xC2) != nullptr;
}

QByteArray restartInterval(const QByteArray& jpeg) {
    const auto segments = jpegSegments(jpeg);
    const JpegSegment* dri = test::findSegment(segments, 0xDD);
    return dri ? dri->payload : QByteArray();
}

// Pixels that differ outside area.
int differencesOutside(const QImage& a, const QImage& b, const QRect& area) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!area.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

BandPainter fill(const QRect& area, QColor colour) {
    return [area, colour](QImage& band, QPoint origin) { QPainter(&band).fillRect(area.translated(-origin), colour); };
}

// The MCUs area touches, with one MCU more on each side.
QRect mcusAround(const QRect& area, QSize mcu) {
    const int left = area.left() / mcu.width() - 1, top = area.top() / mcu.height() - 1;
    const int right = area.right() / mcu.width() + 1, bottom = area.bottom() / mcu.height() + 1;
    return QRect(QPoint(left * mcu.width(), top * mcu.height()),
                 QPoint((right + 1) * mcu.width() - 1, (bottom + 1) * mcu.height() - 1));
}

// Every kind of JPEG the blocks can be kept in: the output decodes to the source's pixels
// outside the drawn MCUs and the MCU around them, carries the source's frame, tables, restart
// interval and coding, and shows what was drawn.
TEST(JpegBlocks, KeepEveryBlockTheDrawingDoesNotTouch) {
    struct Case {
        const char* name;
        QStringList arguments;
        QSize size;
        QSize mcu;
    };
    const Case cases[] = {
        {"baseline 4:2:0, odd size", {"-quality", "85"}, {61, 45}, {16, 16}},
        {"baseline 4:2:0, whole MCUs", {"-quality", "85"}, {64, 48}, {16, 16}},
        {"baseline 4:2:2", {"-quality", "90", "-sample", "2x1"}, {61, 45}, {16, 8}},
        {"baseline 4:4:4", {"-quality", "90", "-sample", "1x1"}, {61, 45}, {8, 8}},
        {"greyscale", {"-quality", "90", "-grayscale"}, {61, 45}, {8, 8}},
        {"progressive 4:2:0", {"-quality", "85", "-progressive"}, {61, 45}, {16, 16}},
        {"progressive greyscale", {"-quality", "85", "-grayscale", "-progressive"}, {61, 45}, {8, 8}},
        {"restart every MCU row", {"-quality", "85", "-restart", "1"}, {61, 45}, {16, 16}},
        {"restart every 3 MCUs, 4:4:4", {"-quality", "85", "-restart", "3B", "-sample", "1x1"}, {61, 45}, {8, 8}},
        {"optimized Huffman tables", {"-quality", "95", "-optimize"}, {61, 45}, {16, 16}},
    };
    for (const Case& c : cases) {
        // Inside the picture, and in its bottom-right corner, where the MCUs reach past its edges.
        for (const QRect drawn : {QRect(21, 18, 12, 7), QRect(c.size.width() - 11, c.size.height() - 7, 11, 7)}) {
            SCOPED_TRACE(c.name + QStringLiteral(" at %1,%2").arg(drawn.x()).arg(drawn.y()).toStdString());
            const QByteArray source = cjpeg(detailed(c.size.width(), c.size.height()), c.arguments);
            const QImage before = decodeJpeg(source);
            QImage given;
            QPoint givenAt;
            std::optional<JpegPieces> start;
            const JpegPieces pieces = restampJpegBlocks(
                source, drawn,
                [&](QImage& band, QPoint origin) {
                    given = band.copy();
                    givenAt = origin;
                    fill(drawn, Qt::black)(band, origin);
                },
                {}, nullptr,
                [&](JpegPieces told) {
                    EXPECT_FALSE(start.has_value()) << "told once";
                    start = std::move(told);
                });
            const QByteArray output = pieces.joined();
            // The start told before the drawing is the file's, unless the file was coded again
            // whole after all, as the drawing's sharp edges may need codes that tables made for
            // the picture lack; and the pieces tell which.
            EXPECT_EQ(start.has_value(), !c.arguments.contains(QStringLiteral("-progressive")));
            if (start) {
                EXPECT_EQ(pieces.beginsWith(*start), output.startsWith(start->joined()));
            }
            // What is drawn on is the picture as it decodes whole there.
            EXPECT_TRUE(QRect(givenAt, given.size()).contains(drawn));
            EXPECT_EQ(given, before.copy(QRect(givenAt, given.size())));

            const QImage after = decodeJpeg(output);
            ASSERT_EQ(after.size(), c.size);
            EXPECT_EQ(differencesOutside(after, before, mcusAround(drawn, c.mcu)), 0);
            EXPECT_GT(differencesOutside(after, before, {}), 0);
            for (int y = drawn.top() + 2; y < drawn.bottom() - 1; ++y)
                for (int x = drawn.left() + 2; x < drawn.right() - 1; ++x) EXPECT_LT(qGray(after.pixel(x, y)), 40);

            EXPECT_EQ(quantizationTables(output), quantizationTables(source));
            EXPECT_EQ(frame(output), frame(source));
            EXPECT_EQ(progressive(output), progressive(source));
            EXPECT_EQ(restartInterval(output), restartInterval(source));
        }
    }
}

// A stamp over many restart intervals, whose codes are parsed on two cores, keeps every block
// around it as well, whether its intervals are rows of MCUs or shorter, and the intervals
// before it as they stand.
TEST(JpegBlocks, AStampOverManyRestartIntervalsKeepsTheBlocksAroundIt) {
    const QImage picture = detailed(1024, 600);
    const QImage before = decodeJpeg(cjpeg(picture, {"-quality", "85"}));
    for (const char* interval : {"1", "5B"}) {
        SCOPED_TRACE(interval);
        const QByteArray source = cjpeg(picture, {"-quality", "85", "-restart", interval});
        const QRect drawn(100, 50, 800, 500);
        const JpegPieces pieces = restampJpegBlocks(source, drawn, fill(drawn, Qt::black));
        const QByteArray output = pieces.joined();
        // The intervals before the stamp are the source's own bytes, not coded again.
        EXPECT_LT(pieces.ownBytes(), output.size());
        EXPECT_EQ(restartInterval(output), restartInterval(source));
        const QImage after = decodeJpeg(output);
        ASSERT_EQ(after.size(), picture.size());
        EXPECT_EQ(differencesOutside(after, before, mcusAround(drawn, {16, 16})), 0);
        EXPECT_LT(qGray(after.pixel(500, 300)), 40);
    }
}

// The entropy-coded data of a file: from after its scan header to its end-of-image marker.
QByteArray scanData(const QByteArray& jpeg) {
    const std::vector<JpegSegment> segments = jpegSegments(jpeg);
    const JpegSegment* scan = test::findSegment(segments, 0xDA);
    if (!scan) return {};
    const qsizetype start = jpeg.indexOf(scan->payload) + scan->payload.size();
    return jpeg.mid(start, jpeg.size() - 2 - start);
}

qsizetype commonPrefix(const QByteArray& a, const QByteArray& b) {
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

qsizetype commonSuffix(const QByteArray& a, const QByteArray& b) {
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
    return n;
}

QList<QByteArray> huffmanTables(const QByteArray& jpeg) {
    QList<QByteArray> tables;
    for (const JpegSegment& s : jpegSegments(jpeg))
        if (s.marker == 0xC4) tables << s.payload;
    return tables;
}

// A baseline picture keeps its own Huffman tables and the coded data of the blocks before the
// drawing byte for byte; with restart markers, the intervals after it too. The tables here are
// made for the picture's data, so a picture coded again whole would have other tables and other
// data from its first MCU on; the drawing only lightens the pixels a little, so that the new
// blocks need no code those tables lack.
TEST(JpegBlocks, BaselineDataIsCopiedAroundTheDrawing) {
    const QImage picture = detailed(64, 512);
    const QRect drawn(20, 300, 10, 6);  // in MCU row 18 of 32
    const BandPainter lighten = [drawn](QImage& band, QPoint origin) {
        for (int y = drawn.top() - origin.y(); y <= drawn.bottom() - origin.y(); ++y)
            for (int x = drawn.left() - origin.x(); x <= drawn.right() - origin.x(); ++x)
                band.setPixel(x, y, QColor(band.pixel(x, y)).lighter(110).rgb());
    };
    for (const QStringList& arguments :
         {QStringList{"-quality", "90", "-optimize"}, QStringList{"-quality", "90", "-optimize", "-restart", "1"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const QByteArray source = cjpeg(picture, arguments);
        const JpegPieces pieces = restampJpegBlocks(source, drawn, lighten);
        const QByteArray output = pieces.joined();
        EXPECT_EQ(huffmanTables(output), huffmanTables(source));
        const QByteArray before = scanData(source), after = scanData(output);
        EXPECT_GT(commonPrefix(before, after), before.size() * 17 / 32);
        // What stays as it was is not copied until the file is written.
        EXPECT_LT(pieces.ownBytes(), before.size() / 8);
        if (arguments.contains(u"-restart")) {
            EXPECT_GT(commonSuffix(before, after), before.size() * 11 / 32);
        }
        const QImage decoded = decodeJpeg(output), sourcePixels = decodeJpeg(source);
        EXPECT_EQ(differencesOutside(decoded, sourcePixels, mcusAround(drawn, {16, 16})), 0);
        EXPECT_GT(qGray(decoded.pixel(drawn.center())), qGray(picture.pixel(drawn.center())));
        // The MCUs coded again are those of every block coded again: a progressive file of the
        // same picture has the same blocks, and its rows are decoded straight from it.
        const QByteArray progressiveSource = cjpeg(picture, arguments + QStringList{"-progressive"});
        EXPECT_EQ(decoded, decodeJpeg(restampJpegBlocks(progressiveSource, drawn, lighten).joined()));
    }
}

// Where the rows start, found beforehand, spares the parse and changes nothing in the output;
// a file with restart markers or progressive coding needs no such index.
TEST(JpegBlocks, RowsFoundBeforehandGiveTheSameFile) {
    const QImage picture = detailed(61, 300);
    const QRect drawn(20, 200, 12, 7);
    for (const QStringList& arguments : {QStringList{"-quality", "85"}, QStringList{"-quality", "90", "-optimize"},
                                         QStringList{"-grayscale"}, QStringList{"-sample", "2x1"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const QByteArray source = cjpeg(picture, arguments);
        const BandPainter paint = fill(drawn, Qt::black);
        const QByteArray expected = restampJpegBlocks(source, drawn, paint).joined();
        // Found only part of the way down, or past the drawing.
        for (const double until : {0.3, 1.0}) {
            const std::optional<ScanRowIndex> rows = indexJpegRows(source, until);
            ASSERT_TRUE(rows.has_value());
            EXPECT_EQ(restampJpegBlocks(source, drawn, paint, {}, &*rows).joined(), expected);
        }
    }
    EXPECT_FALSE(indexJpegRows(cjpeg(picture, {"-restart", "1"})).has_value());
    EXPECT_FALSE(indexJpegRows(cjpeg(picture, {"-progressive"})).has_value());
}

// A part decoded from its own MCU rows alone has the pixels of a part decoded from the top, at
// the top, inside and at the bottom-right edge; a file that cannot be read so says so.
TEST(JpegBlocks, APartDecodesFromItsOwnRows) {
    const QImage picture = detailed(123, 301);
    for (const QStringList& arguments :
         {QStringList{"-quality", "85"}, QStringList{"-quality", "90", "-sample", "2x1"}, QStringList{"-grayscale"},
          QStringList{"-quality", "90", "-optimize"}, QStringList{"-restart", "1"},
          QStringList{"-restart", "3B", "-sample", "1x1"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const QByteArray source = cjpeg(picture, arguments);
        const std::optional<ScanRowIndex> rows = indexJpegRows(source);
        for (const QRect area : {QRect(0, 0, 50, 40), QRect(37, 141, 45, 77), QRect(100, 280, 60, 60)}) {
            SCOPED_TRACE(area.y());
            const std::optional<QImage> part = decodeJpegRows(source, area, rows ? &*rows : nullptr);
            ASSERT_TRUE(part.has_value());
            EXPECT_EQ(*part, decodeJpegPart(source, area));
        }
    }
    const QByteArray baseline = cjpeg(picture, {"-quality", "85"});
    EXPECT_FALSE(decodeJpegRows(baseline, QRect(0, 0, 10, 10), nullptr).has_value());
    EXPECT_FALSE(decodeJpegRows(cjpeg(picture, {"-progressive"}), QRect(0, 0, 10, 10), nullptr).has_value());
}

// A drawing that changes no pixel, or one off the picture, leaves every block as it was.
TEST(JpegBlocks, NothingDrawnKeepsThePictureWhole) {
    const QByteArray source = cjpeg(detailed(61, 45), {"-quality", "85"});
    const QImage before = decodeJpeg(source);
    struct Case {
        const char* name;
        QRect area;
        BandPainter paint;
    } cases[] = {
        {"nothing drawn", {0, 10, 61, 20}, [](QImage&, QPoint) {}},
        {"band below the picture", {0, 50, 61, 20}, fill({0, 50, 61, 20}, Qt::black)},
        {"no band", {}, [](QImage&, QPoint) { ADD_FAILURE() << "asked to draw"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::maxChannelDifference(decodeJpeg(restampJpegBlocks(source, c.area, c.paint).joined()), before),
                  0);
    }
}

TEST(JpegBlocks, MarkersFollowTheFrameHeaderInTheirOrder) {
    const QByteArray source = cjpeg(detailed(32, 32), {"-quality", "85"});
    const QList<JpegMarker> markers = {{0xE1, QByteArray("Exif\0\0one", 9)},
                                       {0xE2, QByteArray("ICC_PROFILE\0two", 15)}};
    const std::vector<JpegSegment> segments = jpegSegments(restampJpegBlocks(source, {}, {}, markers).joined());
    ASSERT_GE(segments.size(), 4u);
    EXPECT_EQ(segments[1].marker, 0xE0);  // JFIF
    EXPECT_EQ(segments[2].marker, 0xE1);
    EXPECT_EQ(segments[2].payload, markers[0].payload);
    EXPECT_EQ(segments[3].marker, 0xE2);
    EXPECT_EQ(segments[3].payload, markers[1].payload);
}

// What the blocks cannot be kept in is refused with its reason, never written.
TEST(JpegBlocks, KindsThatCannotBeWrittenSaySo) {
    const QImage picture = detailed(40, 24);
    const QByteArray baseline = cjpeg(picture, {"-quality", "85"});
    const struct Case {
        const char* name;
        QByteArray jpeg;
        QString reason;  // empty: any reason will do
    } cases[] = {
        {"arithmetic", cjpeg(picture, {"-arithmetic"}), message::kBlocksArithmetic},
        {"RGB components", cjpeg(picture, {"-rgb"}), message::kBlocksColourSpace},
        {"CMYK", test::readFileBytes(QStringLiteral(VM_FIXTURES "/cmyk_adobe.jpg")), message::kBlocksColourSpace},
        {"YCCK", test::readFileBytes(QStringLiteral(VM_FIXTURES "/ycck_adobe.jpg")), message::kBlocksColourSpace},
        // Found by the fuzzer: its coefficients are larger than an 8-bit picture's, which the
        // standard Huffman tables have no code for.
        {"coefficients out of range", test::readFileBytes(QStringLiteral(VM_FIXTURES "/coefficients_out_of_range.jpg")),
         message::kBlocksNotWritable},
        {"cut short", baseline.left(baseline.size() / 2), {}},
        {"not a JPEG", QByteArray("BM not a jpeg at all"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = errorOf([&] { restampJpegBlocks(c.jpeg, {0, 0, 8, 10}, fill({0, 0, 8, 8}, Qt::black)); });
        EXPECT_NE(error, QStringLiteral("(no error)"));
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(error, c.reason);
        }
    }
}

}  // namespace
}  // namespace vm
