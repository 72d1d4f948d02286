#include "picture/jpeg_codec.h"

#include "core/messages.h"

#include "tests/picture/codec_jpeg_markers.h"
#include "tests/picture/codec_test_pictures.h"
#include "tests/picture/peak_memory.h"
#include "tests/support/hostile_jpegs.h"
#include "tests/support/upright_reference.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

namespace vm {
namespace {

using test::allOpaque;
using test::errorOf;
using test::gradientPicture;
using test::maxChannelDifference;

QString withLibjpeg(const QString& reason, const char* words) {
    return message::withLibjpegDetail(reason, QString::fromLatin1(words));
}

// The file ends, or a scan ends before the picture is complete.
const QString kFileCut = withLibjpeg(message::kPictureTruncated, "Premature end of JPEG file");
const QString kScanCut = withLibjpeg(message::kPictureTruncated, "Corrupt JPEG data: premature end of data segment");

QImage grayscale(const QImage& image) {
    QImage gray = image;
    for (int y = 0; y < gray.height(); ++y) {
        for (int x = 0; x < gray.width(); ++x) {
            const QRgb p = gray.pixel(x, y);
            const int v = (299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p) + 500) / 1000;
            gray.setPixel(x, y, qRgb(v, v, v));
        }
    }
    return gray;
}

QByteArray referenceJpeg(const QImage& source, const QStringList& cjpegArguments) {
    return test::runTool(QStringLiteral("cjpeg"), cjpegArguments, test::asPpm(source));
}

// Files of every kind the reference encoder makes decode to exactly the pixels the reference
// decoder gives, which also pins the decoder to libjpeg's default (fast, exact) settings.
TEST(CodecJpegDecode, MatchesReferenceDecoderForEveryEncoding) {
    struct Case {
        const char* name;
        QStringList cjpegArguments;
        bool gray;
    };
    const Case cases[] = {
        {"baseline 4:2:0", {"-quality", "90"}, false},
        {"baseline 4:2:2", {"-quality", "90", "-sample", "2x1"}, false},
        {"baseline 4:4:4", {"-quality", "90", "-sample", "1x1"}, false},
        {"progressive", {"-quality", "90", "-progressive"}, false},
        {"RGB components", {"-quality", "90", "-rgb"}, false},
        {"restart markers", {"-quality", "90", "-restart", "1"}, false},
        {"arithmetic coding", {"-quality", "90", "-arithmetic"}, false},
        {"grayscale", {"-quality", "90", "-grayscale"}, true},
        {"progressive grayscale", {"-quality", "90", "-grayscale", "-progressive"}, true},
    };
    // An odd size leaves partial blocks at the right and bottom edges.
    const QImage source = gradientPicture(61, 45);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = referenceJpeg(source, c.cjpegArguments);
        const QImage reference = test::fromPnm(test::runTool(QStringLiteral("djpeg"), {"-pnm"}, jpeg));
        ASSERT_FALSE(reference.isNull());

        const QImage decoded = decodeJpeg(jpeg);
        EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
        EXPECT_TRUE(allOpaque(decoded));
        EXPECT_EQ(maxChannelDifference(decoded, reference), 0);
        EXPECT_LE(maxChannelDifference(decoded, c.gray ? grayscale(source) : source), 6);
    }
}

// A part decodes to exactly the whole picture's pixels there, in every kind of JPEG, where its
// edges cut through blocks, chroma samples and the picture's own edge.
TEST(CodecJpegDecode, APartDecodesAsTheWholeDoesThere) {
    const QStringList kinds[] = {{"-quality", "90"},
                                 {"-quality", "90", "-sample", "2x1"},
                                 {"-quality", "90", "-sample", "1x1"},
                                 {"-quality", "90", "-progressive"},
                                 {"-quality", "90", "-restart", "1"},
                                 {"-quality", "90", "-grayscale"}};
    const QImage source = gradientPicture(301, 117);
    for (const QStringList& kind : kinds) {
        const QByteArray jpeg = referenceJpeg(source, kind);
        const QImage whole = decodeJpeg(jpeg);
        EXPECT_EQ(jpegPictureSize(jpeg), whole.size());
        for (const QRect area : {QRect(0, 0, 301, 117), QRect(37, 21, 90, 40), QRect(250, 100, 80, 40),
                                 QRect(1, 17, 1, 1), QRect(-20, -20, 60, 30)}) {
            SCOPED_TRACE(
                (kind.join(u' ') +
                 QStringLiteral(" at %1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()))
                    .toStdString());
            const QRect inside = area & whole.rect();
            const QImage part = decodeJpegPart(jpeg, area);
            ASSERT_EQ(part.size(), inside.size());
            EXPECT_EQ(maxChannelDifference(part, whole.copy(inside)), 0);
        }
        EXPECT_TRUE(decodeJpegPart(jpeg, QRect(400, 0, 10, 10)).isNull());
    }
    // Found by the fuzzer: a progressive picture whose scans leave out bits, so that its blocks
    // are smoothed with neighbours further away than a part's margin.
    const QByteArray smoothed = test::readFileBytes(QStringLiteral(VM_FIXTURES "/progressive_smoothed.jpg"));
    const QImage whole = decodeJpeg(smoothed);
    const QRect middle(whole.width() / 3, whole.height() / 3, whole.width() / 3 + 1, whole.height() / 3 + 1);
    EXPECT_EQ(maxChannelDifference(decodeJpegPart(smoothed, middle), whole.copy(middle)), 0);
}

TEST(CodecJpegDecode, OwnEncoderRoundTripsWithinJpegTolerance) {
    const QImage source = gradientPicture(200, 120);
    const QImage decoded = decodeJpeg(encodeJpeg(test::rowsOf(source), 95));
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_TRUE(allOpaque(decoded));
    EXPECT_LE(maxChannelDifference(decoded, source), 6);
}

// The fixtures hold three stripes of 16 rows: red, lime, 50 % grey. The YCCK file is
// ImageMagick's, which stores ink amounts inverted as Photoshop does; the CMYK file carries
// the same samples without the YCCK transform.
TEST(CodecJpegDecode, CmykAndYcckColours) {
    struct Case {
        const char* name;
        const char* file;
        bool withoutAdobeMarker;
        QRgb stripes[3];
    };
    const QRgb red = qRgb(255, 0, 0), lime = qRgb(0, 255, 0), grey = qRgb(127, 127, 127);
    const QRgb black = qRgb(0, 0, 0);
    const Case cases[] = {
        {"YCCK, Adobe-inverted", "ycck_adobe.jpg", false, {red, lime, grey}},
        {"CMYK, Adobe-inverted", "cmyk_adobe.jpg", false, {red, lime, grey}},
        // The same bytes read as plain ink amounts: full black ink everywhere.
        {"CMYK without Adobe marker", "cmyk_adobe.jpg", true, {black, black, black}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray jpeg = test::readFileBytes(QStringLiteral(VM_FIXTURES "/") + c.file);
        if (c.withoutAdobeMarker) jpeg = test::withoutSegments(jpeg, 0xEE);
        const QImage decoded = decodeJpeg(jpeg);
        ASSERT_EQ(decoded.size(), QSize(16, 48));
        EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
        EXPECT_TRUE(allOpaque(decoded));
        for (int stripe = 0; stripe < 3; ++stripe) {
            QImage expected(16, 16, QImage::Format_RGB32);
            expected.fill(c.stripes[stripe]);
            EXPECT_LE(maxChannelDifference(decoded.copy(0, stripe * 16, 16, 16), expected), 6) << "stripe " << stripe;
        }
    }
}

// Each refusal gives the reason and libjpeg's own words for what it found.
TEST(CodecJpegDecode, DamagedDataFailsWithTheReasonAndLibjpegWords) {
    const QImage source = gradientPicture(61, 45);
    const QByteArray baseline = encodeJpeg(test::rowsOf(source), 90);
    const QByteArray progressive = referenceJpeg(source, {"-progressive"});
    QByteArray noise(1000, Qt::Uninitialized);
    QRandomGenerator random(42);
    for (char& b : noise) b = char(random.bounded(0xFF));  // never 0xFF, so never an SOI
    // The frame's sample precision, and its kind, changed: libjpeg reads 8-bit Huffman-coded
    // frames only.
    const qsizetype frame = baseline.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    QByteArray twelveBit = baseline;
    twelveBit[frame + 4] = 12;
    QByteArray lossless = baseline;
    lossless[frame + 1] = char(0xC3);

    // A DC table of three one-bit codes, more than one bit holds.
    const QByteArray overfullTable =
        test::jpegSegment(0xC4, test::byteList({0x00, 3}) + QByteArray(15, '\0') + test::byteList({0, 1, 2}));
    const QByteArray overfullScan = test::byteList({0xFF, 0xD8}) + test::quantTable() +
                                    test::frameHeader(0xC0, 40, 8, {{1, 0x11}}) + overfullTable +
                                    test::oneCodeHuffmanTable(1, 0) + test::scan({1}, 0, 63, 0, QByteArray(2, '\0'));

    struct Case {
        const char* name;
        QByteArray bytes;
        QString error;
    };
    const Case cases[] = {
        {"empty", QByteArray(), withLibjpeg(message::kPictureDamaged, "Empty input file")},
        {"a Huffman table of more codes than their lengths hold", overfullScan + "\xFF\xD9",
         withLibjpeg(message::kPictureDamaged, "Bogus Huffman table definition")},
        {"the same without the end marker", overfullScan, kFileCut},
        {"random bytes", noise,
         message::kPictureDamaged + QString::asprintf(" (libjpeg: Not a JPEG file: starts with 0x%02x 0x%02x)",
                                                      uchar(noise[0]), uchar(noise[1]))},
        {"cut inside the headers", baseline.left(100), kFileCut},
        {"cut inside the scan", baseline.left(baseline.size() / 2), kFileCut},
        {"the end marker and the scan's last byte missing", baseline.chopped(3), kFileCut},
        {"progressive cut between scans", progressive.left(progressive.size() / 2), kFileCut},
        // An arithmetic decoder reads zeros past its data without a word: no end, no picture.
        {"arithmetic-coded, the end marker missing", referenceJpeg(source, {"-arithmetic"}).chopped(2), kFileCut},
        // 8 bits hold a code for each of 5 blocks, but not the 10 codes they take.
        {"a scan one byte short of its 5 blocks, no end marker", test::sequentialGreyWithoutEnd(40, 8, 1), kFileCut},
        // The file ends properly, but its scan holds fewer rows than the header claims.
        {"scan shorter than the frame", test::withClaimedSize(baseline, 61, 90), kScanCut},
        {"progressive scans shorter than the frame", test::withClaimedSize(progressive, 61, 90), kScanCut},
        {"12-bit samples", twelveBit, withLibjpeg(message::kJpegUnsupported, "Unsupported JPEG data precision 12")},
        {"lossless", lossless, withLibjpeg(message::kJpegUnsupported, "Unsupported JPEG process: SOF type 0xc3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { decodeJpeg(c.bytes); }).toStdString(), c.error.toStdString());
    }
}

// Some writers leave the end-of-image marker out. Without it, whole scans read as the reference
// decoder reads the whole file; a file cut inside its last scan is refused, wherever the cut.
TEST(CodecJpegDecode, OnlyTheEndMarkerMayBeMissing) {
    const QImage source = gradientPicture(61, 45);
    QTemporaryDir dir;
    const QString oneScanAComponent = dir.filePath(QStringLiteral("scans.txt"));
    QFile script(oneScanAComponent);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("0;\n1;\n2;\n");
    script.close();
    struct Case {
        const char* name;
        QByteArray jpeg;
    };
    const Case cases[] = {
        {"baseline 4:2:0", referenceJpeg(source, {"-quality", "90"})},
        {"baseline 4:4:4, optimized codes", referenceJpeg(source, {"-sample", "1x1", "-optimize"})},
        {"grayscale", referenceJpeg(source, {"-grayscale"})},
        {"restart markers every row", referenceJpeg(source, {"-restart", "1"})},
        {"restart markers every 3 blocks", referenceJpeg(source, {"-restart", "3B"})},
        {"sequential, a scan for each component", referenceJpeg(source, {"-scans", oneScanAComponent})},
        {"progressive", referenceJpeg(source, {"-progressive"})},
        {"progressive grayscale", referenceJpeg(source, {"-progressive", "-grayscale"})},
        {"progressive, restart markers every 2 blocks", referenceJpeg(source, {"-progressive", "-restart", "2B"})},
        {"the program's own", encodeJpeg(test::rowsOf(source), 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.jpeg.endsWith("\xFF\xD9"));
        const QImage reference = test::fromPnm(test::runTool(QStringLiteral("djpeg"), {"-pnm"}, c.jpeg));
        ASSERT_FALSE(reference.isNull());
        const QByteArray withoutEnd = c.jpeg.chopped(2);
        const QByteArray ends[] = {withoutEnd, c.jpeg.chopped(1), withoutEnd + "\xFF\xFF"};
        for (const QByteArray& end : ends) {
            QImage decoded;
            ASSERT_EQ(errorOf([&] { decoded = decodeJpeg(end); }).toStdString(), "(no error)")
                << "ending in " << QByteArray(end.right(2)).toHex().toStdString();
            EXPECT_EQ(maxChannelDifference(decoded, reference), 0);
        }

        const std::vector<test::JpegSegment> segments = test::jpegSegments(c.jpeg);
        auto lastScan =
            std::find_if(segments.rbegin(), segments.rend(), [](const auto& s) { return s.marker == 0xDA; });
        ASSERT_NE(lastScan, segments.rend());
        const qsizetype dataStart = lastScan->offset + 4 + lastScan->payload.size();
        // Every cut in the last 16 bytes of its data, and every 50th byte before them.
        for (qsizetype size = withoutEnd.size() - 1; size >= dataStart;
             size -= size > withoutEnd.size() - 16 ? 1 : 50) {
            const QString error = errorOf([&] { decodeJpeg(withoutEnd.left(size)); });
            EXPECT_TRUE(error == kFileCut || error == kScanCut)
                << "cut at " << size << " of " << withoutEnd.size() << ": " << error.toStdString();
        }
    }
}

// Cameras and editors leave stray bytes between segments; libjpeg skips them with a warning.
TEST(CodecJpegDecode, StrayBytesBetweenSegmentsAreSkipped) {
    const QByteArray clean = encodeJpeg(test::rowsOf(gradientPicture(61, 45)), 90);
    const std::vector<test::JpegSegment> segments = test::jpegSegments(clean);
    const test::JpegSegment* frame = test::findSegment(segments, 0xC0);
    ASSERT_NE(frame, nullptr);
    QByteArray padded = clean;
    padded.insert(frame->offset, QByteArray("\x00\x11\x22", 3));
    EXPECT_EQ(decodeJpeg(padded), decodeJpeg(clean));
}

// A header may claim any size; nothing is allocated for one beyond the cap of 2^28 pixels.
TEST(CodecJpegDecode, ClaimedSizeIsCappedBeforeAnyAllocation) {
    const QImage source = gradientPicture(61, 45);
    const QByteArray baseline = encodeJpeg(test::rowsOf(source), 90);
    const QByteArray progressive = referenceJpeg(source, {"-progressive"});
    struct Case {
        const char* name;
        const QByteArray& jpeg;
        int width, height;
        const QString& error;
    };
    const Case cases[] = {
        {"baseline 60000 x 60000", baseline, 60000, 60000, message::kPictureTooLarge},
        {"progressive 60000 x 60000", progressive, 60000, 60000, message::kPictureTooLarge},
        {"one row over the cap", baseline, 16384, 16385, message::kPictureTooLarge},
        // At the cap the picture is accepted; its scan then runs out of data.
        {"exactly the cap", baseline, 16384, 16384, kScanCut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { decodeJpeg(test::withClaimedSize(c.jpeg, c.width, c.height)); }), c.error);
    }
}

// Each file claims a picture its data cannot honestly make, in a way libjpeg raises nothing
// for; each is refused from its markers, before the picture or libjpeg's coefficients are
// allocated.
TEST(CodecJpegDecode, HostileFilesAreRefusedBeforeDecoding) {
    QByteArray shortDcScan = test::dcScansOnly(3, 4096);
    shortDcScan.remove(shortDcScan.size() - 2 - 1000, 1000);  // the last scan's data falls short
    struct Case {
        const char* name;
        QByteArray bytes;
        const QString& error;
    };
    const Case cases[] = {
        {"arithmetic-coded 2^28 pixels on a two-byte scan", test::arithmeticBomb(), message::kPictureTooMuchWork},
        // Without an end marker, the codes of the last scan are read before anything is decoded.
        {"2^28 pixels of empty blocks cut short, no end marker", test::sequentialGreyWithoutEnd(16384, 16384, 1 << 18),
         kFileCut},
        {"progressive, its last scan cut short, no end marker", test::progressiveCutShort(), kFileCut},
        {"progressive with end-of-band runs and no DC scan", test::endOfBandBomb(), kScanCut},
        {"progressive ending after one component's scan", test::oneComponentBomb(), kScanCut},
        {"a DC scan with less than a bit a block", shortDcScan, kScanCut},
        {"thousands of passes over every block", test::manyScansBomb(), message::kPictureTooMuchWork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 growth = test::peakGrowthMegabytes(
            [&] { EXPECT_EQ(errorOf([&] { decodeJpeg(c.bytes); }).toStdString(), c.error.toStdString()); });
        EXPECT_LT(growth, 16);
    }
}

// The bounds leave whole pictures alone, however little data they take.
TEST(CodecJpegDecode, WholePicturesOfLittleDataStillOpen) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize size;
        bool midGrey;  // zero differences from DC 0 everywhere
    };
    const Case cases[] = {
        {"progressive, every component's DC scan", test::dcScansOnly(3, 256), {256, 256}, true},
        {"arithmetic-coded 2^24 pixels of two bytes", test::arithmeticBomb(4096, 4096), {4096, 4096}, false},
        {"sequential, no end marker, exactly the codes its blocks take",
         test::sequentialGreyWithoutEnd(40, 8),
         {40, 8},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage decoded = decodeJpeg(c.bytes);
        ASSERT_EQ(decoded.size(), c.size);
        if (!c.midGrey) continue;
        EXPECT_EQ(decoded.pixel(0, 0), qRgb(128, 128, 128));
        EXPECT_EQ(decoded.pixel(c.size.width() - 1, c.size.height() - 1), qRgb(128, 128, 128));
    }
    EXPECT_EQ(errorOf([] { decodeJpeg(test::arithmeticBomb(4096, 4097)); }).toStdString(),
              message::kPictureTooMuchWork.toStdString())
        << "one row more than a two-byte arithmetic scan may claim";
}

// A load takes the picture and what libjpeg needs besides: a few rows for a single-scan picture,
// every coefficient (two bytes a sample) for a multi-scan one, which libjpeg must hold until its
// last scan.
// GCC names an AddressSanitizer build with a macro, clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
#define VM_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VM_ADDRESS_SANITIZER
#endif
#endif
TEST(CodecJpegDecode, MemoryStaysWithinItsBound) {
#if defined(VM_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer's own bookkeeping grows with every allocation";
#endif
    const QImage source = gradientPicture(2048, 2048);
    const qint64 pictureMegabytes = 2048 * 2048 * 4 >> 20;
    struct Case {
        const char* name;
        QStringList cjpegArguments;
        double timesThePicture;
    };
    const Case cases[] = {
        {"baseline", {"-quality", "90"}, 1.1},
        {"progressive 4:2:0", {"-quality", "90", "-progressive"}, 1.8},
        {"progressive 4:4:4", {"-quality", "90", "-progressive", "-sample", "1x1"}, 2.55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = referenceJpeg(source, c.cjpegArguments);
        ASSERT_EQ(decodeJpeg(jpeg).size(), source.size());
        const qint64 growth = test::peakGrowthInChildMegabytes([&] { decodeJpeg(jpeg); });
        ASSERT_GT(growth, 0);
        EXPECT_LE(growth, qint64(c.timesThePicture * double(pictureMegabytes)) + 2)
            << c.name << ": " << growth << " MiB";
        std::cout << c.name << ": " << growth << " MiB for a picture of " << pictureMegabytes << " MiB\n";
    }
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// Turning while decoding gives exactly the pixels of turning the stored picture afterwards: for
// every orientation, on sizes that leave part-filled bands and part-filled blocks of four, in
// colour and in CMYK.
TEST(CodecJpegDecode, TurnsUprightWhileDecoding) {
    struct Case {
        const char* what;
        QByteArray jpeg;
    };
    const Case cases[] = {
        {"odd sizes", encodeJpeg(test::rowsOf(test::gradientPicture(7, 5)), 90)},
        {"several bands, a part-filled last one", encodeJpeg(test::rowsOf(test::gradientPicture(150, 97)), 90)},
        {"CMYK", test::readFileBytes(QStringLiteral(VM_FIXTURES "/cmyk_adobe.jpg"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.jpeg.isEmpty());
        const QImage stored = decodeJpeg(c.jpeg);
        for (int orientation = 0; orientation <= 9; ++orientation) {
            SCOPED_TRACE(orientation);
            const DecodedPicture turned = decodeUprightJpeg(c.jpeg, orientation);
            EXPECT_EQ(turned.pixels().format(), QImage::Format_RGB32);
            EXPECT_EQ(turned.region(QRect(QPoint(0, 0), turned.size())), test::uprightReference(stored, orientation));
        }
    }
}

}  // namespace
}  // namespace vm
