#include "picture/jpeg_codec.h"

#include "tests/picture/codec_jpeg_markers.h"
#include "tests/picture/codec_test_pictures.h"

#include <gtest/gtest.h>
#include <jerror.h>
#include <QRandomGenerator>

namespace vm {
namespace {

using test::allOpaque;
using test::errorOf;
using test::gradientPicture;
using test::maxChannelDifference;

QString jpegError(int code) {
    return QStringLiteral("JPEG error #%1").arg(code);
}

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

TEST(CodecJpegDecode, DamagedDataFailsWithLibjpegCode) {
    const QImage source = gradientPicture(61, 45);
    const QByteArray baseline = encodeJpeg(test::rowsOf(source), 90);
    const QByteArray progressive = referenceJpeg(source, {"-progressive"});
    QByteArray noise(1000, Qt::Uninitialized);
    QRandomGenerator random(42);
    for (char& b : noise) b = char(random.bounded(0xFF));  // never 0xFF, so never an SOI

    struct Case {
        const char* name;
        QByteArray bytes;
        int code;
    };
    const Case cases[] = {
        {"empty", QByteArray(), JERR_INPUT_EMPTY},
        {"random bytes", noise, JERR_NO_SOI},
        {"cut inside the headers", baseline.left(100), JWRN_JPEG_EOF},
        {"cut inside the scan", baseline.left(baseline.size() / 2), JWRN_JPEG_EOF},
        {"end marker missing", baseline.chopped(2), JWRN_JPEG_EOF},
        {"progressive cut between scans", progressive.left(progressive.size() / 2), JWRN_JPEG_EOF},
        // The file ends properly, but its scan holds fewer rows than the header claims.
        {"scan shorter than the frame", test::withClaimedSize(baseline, 61, 90), JWRN_HIT_MARKER},
        {"progressive scans shorter than the frame", test::withClaimedSize(progressive, 61, 90), JWRN_HIT_MARKER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { decodeJpeg(c.bytes); }), jpegError(c.code));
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
        int code;
    };
    const Case cases[] = {
        {"baseline 60000 x 60000", baseline, 60000, 60000, JERR_IMAGE_TOO_BIG},
        {"progressive 60000 x 60000", progressive, 60000, 60000, JERR_IMAGE_TOO_BIG},
        {"one row over the cap", baseline, 16384, 16385, JERR_IMAGE_TOO_BIG},
        // At the cap the picture is accepted; its scan then runs out of data.
        {"exactly the cap", baseline, 16384, 16384, JWRN_HIT_MARKER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { decodeJpeg(test::withClaimedSize(c.jpeg, c.width, c.height)); }), jpegError(c.code));
    }
}

}  // namespace
}  // namespace vm
