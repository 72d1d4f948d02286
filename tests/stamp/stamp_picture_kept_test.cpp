#include "picture/jpeg_codec.h"
#include "stamp/stamp_picture.h"
#include "tests/stamp/stamp_test_pictures.h"
#include "tests/support/exif_builder.h"
#include "tests/support/file_fixture.h"
#include "tests/support/temp_pictures.h"

#include "core/error.h"
#include "core/messages.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <utility>

namespace vm {
namespace {

using test::encoded;

// While set, setting a file's times fails as on a disk that keeps no times of its own.
std::atomic<bool> refuseFileTimes{false};

}  // namespace
}  // namespace vm

// The program sets file times through the C library; this test program stands in for that call.
extern "C" int utimensat(int folder, const char* path, const struct timespec times[2], int flags) noexcept {
    if (vm::refuseFileTimes) {
        errno = EPERM;
        return -1;
    }
    using Call = int (*)(int, const char*, const struct timespec*, int);
    static const auto kReal = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "utimensat"));
    return kReal(folder, path, times, flags);
}

namespace vm {
namespace {

// The picture as it is meant to be seen: four blocks of colour, wider than high.
constexpr int kWidth = 48;
constexpr int kHeight = 32;
const QRgb kTopLeft = qRgb(255, 0, 0), kTopRight = qRgb(0, 255, 0), kBottomLeft = qRgb(0, 0, 255),
           kBottomRight = qRgb(255, 255, 0);

QRgb uprightColour(int x, int y) {
    if (y < kHeight / 2) return x < kWidth / 2 ? kTopLeft : kTopRight;
    return x < kWidth / 2 ? kBottomLeft : kBottomRight;
}

// How a camera stores that picture for an orientation, as the EXIF standard defines it: which
// side of the seen picture its first row and its first column are.
QImage storedFor(int orientation) {
    const bool swapped = orientation >= 5;
    QImage stored(swapped ? kHeight : kWidth, swapped ? kWidth : kHeight, QImage::Format_RGB32);
    for (int sy = 0; sy < stored.height(); ++sy) {
        for (int sx = 0; sx < stored.width(); ++sx) {
            int vx = 0, vy = 0;
            switch (orientation) {
                case 1:
                    vx = sx, vy = sy;
                    break;  // row 0 top, column 0 left
                case 2:
                    vx = kWidth - 1 - sx, vy = sy;
                    break;  // top, right
                case 3:
                    vx = kWidth - 1 - sx, vy = kHeight - 1 - sy;
                    break;  // bottom, right
                case 4:
                    vx = sx, vy = kHeight - 1 - sy;
                    break;  // bottom, left
                case 5:
                    vx = sy, vy = sx;
                    break;  // left, top
                case 6:
                    vx = kWidth - 1 - sy, vy = sx;
                    break;  // right, top
                case 7:
                    vx = kWidth - 1 - sy, vy = kHeight - 1 - sx;
                    break;  // right, bottom
                case 8:
                    vx = sy, vy = kHeight - 1 - sx;
                    break;  // left, bottom
            }
            stored.setPixel(sx, sy, uprightColour(vx, vy));
        }
    }
    return stored;
}

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

// What an output keeps of its source besides its pixels.
struct Keep {
    bool metadata = false;
    bool fileTime = false;
};

class ExportKeptTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // The stamp stands below the picture, so that only the picture is compared.
    static StampRecipe recipe(bool upright, Keep keep) {
        StampRecipe r;
        r.quality = 95;
        r.place = {0, 100000, std::nullopt};
        r.upright = upright;
        r.keepMetadata = keep.metadata;
        r.keepFileTime = keep.fileTime;
        return r;
    }

    QImage exportedPicture(const QString& source, bool upright, Keep keep = {},
                           const QString& output = QStringLiteral("out.jpg")) {
        stampPicture(source, recipe(upright, keep), dir_.filePath(output), OutputKind::Jpeg);
        return decodeJpeg(test::readBytes(dir_.filePath(output)));
    }

    QTemporaryDir dir_;
};

// Every orientation, upright on: the output is the picture as it is meant to be seen, checked
// at the centre of each block. Upright off: the output keeps the stored rows and columns.
TEST_F(ExportKeptTest, EachOrientationComesOutUpright) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        test::ExifFields exif;
        exif.orientation = orientation;
        exif.bigEndian = orientation % 2 == 0;
        const QImage stored = storedFor(orientation);
        test::writeBytes(path("in.jpg"), test::withMarkers(encoded(stored, 95), {{0xE1, test::exifPayload(exif)}}));

        const QImage out = exportedPicture(path("in.jpg"), true);
        ASSERT_EQ(out.size(), QSize(kWidth, kHeight));
        for (const QPoint p : {QPoint(12, 8), QPoint(36, 8), QPoint(12, 24), QPoint(36, 24)})
            EXPECT_TRUE(near(out.pixel(p), uprightColour(p.x(), p.y())))
                << "at " << p.x() << "," << p.y() << ": " << std::hex << out.pixel(p);

        const QImage asStored = exportedPicture(path("in.jpg"), false);
        ASSERT_EQ(asStored.size(), stored.size());
        EXPECT_TRUE(near(asStored.pixel(4, 4), stored.pixel(4, 4)));
        EXPECT_TRUE(near(asStored.pixel(stored.width() - 5, 4), stored.pixel(stored.width() - 5, 4)));
    }
}

// With nothing kept, a source full of metadata and turned by its EXIF gives exactly the bytes
// of the same pixels without any, and the output's file time is its own.
TEST_F(ExportKeptTest, NothingKeptGivesTheSameBytesAsAPlainSource) {
    const QImage stored = storedFor(6);
    test::writeBytes(path("plain.jpg"), encoded(stored, 95));
    test::ExifFields exif;
    exif.orientation = 6;
    exif.dateTimeOriginal = "2019:07:14 18:30:01";
    test::writeBytes(path("rich.jpg"),
                     test::withMarkers(encoded(stored, 95), {{0xE1, test::exifPayload(exif)},
                                                             {0xE2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + "icc"}}));
    test::setFileTime(path("rich.jpg"), QDateTime(QDate(2001, 1, 1), QTime(12, 0)));

    exportedPicture(path("plain.jpg"), false);
    const QByteArray fromPlain = test::readBytes(path("out.jpg"));
    exportedPicture(path("rich.jpg"), false);
    EXPECT_EQ(test::readBytes(path("out.jpg")), fromPlain);
    EXPECT_GT(QFileInfo(path("out.jpg")).lastModified().date().year(), 2020);
}

TEST_F(ExportKeptTest, KeptFileTimeIsTheSourcesToTheNanosecond) {
    test::writePicture(path("in.jpg"), 16, 16);
    struct timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path("in.jpg")).constData(), times, 0), 0);
    Keep keep;
    keep.fileTime = true;
    exportedPicture(path("in.jpg"), false, keep);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path("out.jpg")).constData(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 1234567890);
    EXPECT_EQ(info.st_mtim.tv_nsec, 123456789);
}

// An output that refuses the source's time is still written whole, and the stamping says so,
// naming the output.
TEST_F(ExportKeptTest, AnOutputThatRefusesTheKeptTimeIsWrittenAndReported) {
    test::writePicture(path("in.jpg"), 16, 16);
    Keep keep;
    keep.fileTime = true;
    for (const auto& [output, kind] : {std::pair{"out.jpg", OutputKind::Jpeg}, std::pair{"out.bmp", OutputKind::Bmp}}) {
        SCOPED_TRACE(output);
        refuseFileTimes = true;
        const StampedPicture stamped = stampPicture(path("in.jpg"), recipe(false, keep), path("out"), kind);
        refuseFileTimes = false;
        EXPECT_EQ(stamped.remark, message::cannotKeepFileTime(path(output), systemMessage(EPERM)));
        EXPECT_EQ(QImage(path(output)).size(), QSize(16, 16));
    }
}

// exiftool, a reader that shares no code with the program, as JSON: group-qualified tag names.
QJsonObject exiftool(const QStringList& args, const QString& file) {
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), QStringList{"-j", "-G1", "-a", "-n"} + args + QStringList{file});
    if (!tool.waitForFinished(30000)) return {};
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).array().at(0).toObject();
}

QByteArray exiftoolBinary(const QString& tag, const QString& file) {
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), {QStringLiteral("-b"), QStringLiteral("-") + tag, file});
    tool.waitForFinished(30000);
    return tool.readAllStandardOutput();
}

// exiftool's reading of several files in one run, by file name.
QHash<QString, QJsonObject> exiftoolEach(const QStringList& args, const QStringList& files) {
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), QStringList{"-j", "-n"} + args + files);
    QHash<QString, QJsonObject> found;
    if (!tool.waitForFinished(60000)) return found;
    const QJsonArray read = QJsonDocument::fromJson(tool.readAllStandardOutput()).array();
    for (const auto& file : read) {
        const QJsonObject tags = file.toObject();
        found.insert(QFileInfo(tags.value("SourceFile").toString()).fileName(), tags);
    }
    return found;
}

// Orientation tags of every integer type in both byte orders, as cameras write them, kept with
// the metadata. Upright on: the output is turned, and its tag says 1 ("Horizontal (normal)")
// to exiftool with the rest of the EXIF as the source has it. Upright off: the output is stored
// as the source and keeps its tag. A value out of range turns nothing and stays as it was.
TEST_F(ExportKeptTest, OrientationOfEveryIntegerTypeIsTurnedAndReset) {
    using test::IntegerType;
    // A value for each byte order, Intel and Motorola; the last two are out of range.
    const struct {
        const char* name;
        IntegerType type;
        qint64 intel;
        qint64 motorola;
    } kTags[] = {
        {"BYTE", IntegerType::Byte, 6, 8},
        {"SBYTE", IntegerType::SByte, 5, 2},
        {"SHORT", IntegerType::Short, 3, 6},
        {"SSHORT", IntegerType::SShort, 7, 4},
        {"LONG", IntegerType::Long, 6, 8},
        {"SLONG", IntegerType::SLong, 8, 6},
        {"LONG", IntegerType::Long, 0x00010006, 0x00060000},
    };
    struct Written {
        qint64 value;
        QString source, upright, stored;
    };
    QList<Written> written;
    Keep keep;
    keep.metadata = true;
    for (const auto& tag : kTags) {
        for (const bool bigEndian : {false, true}) {
            const qint64 value = bigEndian ? tag.motorola : tag.intel;
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(tag.name, bigEndian ? "MM" : "II").arg(value).toStdString());
            const int n = int(written.size());
            const Written files{value, QStringLiteral("in%1.jpg").arg(n), QStringLiteral("upright%1.jpg").arg(n),
                                QStringLiteral("stored%1.jpg").arg(n)};
            const QImage stored = storedFor(value >= 1 && value <= 8 ? int(value) : 1);
            test::ExifFields exif;
            exif.make = "Camera Maker";
            exif.dateTimeOriginal = "2019:07:14 18:30:01";
            exif.orientation = value;
            exif.orientationType = tag.type;
            exif.bigEndian = bigEndian;
            test::writeBytes(dir_.filePath(files.source),
                             test::withMarkers(encoded(stored, 95), {{0xE1, test::exifPayload(exif)}}));

            const QImage upright = exportedPicture(dir_.filePath(files.source), true, keep, files.upright);
            ASSERT_EQ(upright.size(), QSize(kWidth, kHeight));
            for (const QPoint p : {QPoint(12, 8), QPoint(36, 8), QPoint(12, 24), QPoint(36, 24)})
                EXPECT_TRUE(near(upright.pixel(p), uprightColour(p.x(), p.y())))
                    << "at " << p.x() << "," << p.y() << ": " << std::hex << upright.pixel(p);

            const QImage asStored = exportedPicture(dir_.filePath(files.source), false, keep, files.stored);
            ASSERT_EQ(asStored.size(), stored.size());
            EXPECT_TRUE(near(asStored.pixel(4, 4), stored.pixel(4, 4)));
            EXPECT_TRUE(near(asStored.pixel(stored.width() - 5, 4), stored.pixel(stored.width() - 5, 4)));
            written.append(files);
        }
    }

    QStringList paths;
    for (const Written& files : written)
        paths << dir_.filePath(files.source) << dir_.filePath(files.upright) << dir_.filePath(files.stored);
    const QHash<QString, QJsonObject> read =
        exiftoolEach({"-Orientation", "-Make", "-DateTimeOriginal", "-ExifByteOrder", "-Warning"}, paths);
    ASSERT_EQ(read.size(), paths.size()) << "exiftool reads every file";
    for (const Written& files : written) {
        SCOPED_TRACE(files.source.toStdString());
        const QJsonObject in = read.value(files.source);
        const QJsonObject upright = read.value(files.upright);
        const QJsonObject stored = read.value(files.stored);
        ASSERT_EQ(in.value("Orientation").toInteger(), files.value) << "the source holds the value written";
        EXPECT_EQ(upright.value("Orientation").toInteger(), files.value >= 1 && files.value <= 8 ? 1 : files.value);
        EXPECT_EQ(stored.value("Orientation").toInteger(), files.value);
        for (const QJsonObject& out : {upright, stored}) {
            for (const char* tag : {"Make", "DateTimeOriginal", "ExifByteOrder"})
                EXPECT_EQ(out.value(tag), in.value(tag)) << tag;
            EXPECT_FALSE(out.contains("Warning")) << out.value("Warning").toString().toStdString();
        }
    }
}

// The output carries the source's EXIF (orientation 1 once turned, no thumbnail), its XMP and
// its ICC profile from two chunks, as exiftool reads them from both files.
TEST_F(ExportKeptTest, KeptMetadataMatchesTheSourceInAnIndependentReader) {
    const QString xmp = QStringLiteral(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
        "xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:creator><rdf:Seq><rdf:li>Анна</rdf:li></rdf:Seq>"
        "</dc:creator></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>");
    // A small ICC profile: a header and an empty tag table, split over two markers.
    QByteArray icc(132, '\0');
    icc[3] = static_cast<char>(132);
    icc.replace(36, 4, "acsp");
    icc.replace(12, 4, "mntr");
    icc.replace(16, 4, "RGB ");
    icc.replace(20, 4, "XYZ ");
    const QByteArray iccHead = QByteArray("ICC_PROFILE\0", 12);

    for (const bool bigEndian : {false, true}) {
        for (const int orientation : {1, 6}) {
            SCOPED_TRACE(QStringLiteral("big-endian %1, orientation %2").arg(bigEndian).arg(orientation).toStdString());
            test::ExifFields exif;
            exif.make = "Camera Maker";
            exif.dateTimeOriginal = "2019:07:14 18:30:01";
            exif.dateTime = "2019:07:15 08:00:00";
            exif.orientation = orientation;
            exif.bigEndian = bigEndian;
            test::writePicture(path("thumb.jpg"), 8, 8, Qt::red);
            exif.thumbnail = test::readBytes(path("thumb.jpg"));
            test::writeBytes(path("in.jpg"),
                             test::withMarkers(encoded(storedFor(orientation), 95),
                                               {{0xE1, test::exifPayload(exif)},
                                                {0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + xmp.toUtf8()},
                                                {0xE2, iccHead + "\x01\x02" + icc.left(60)},
                                                {0xE2, iccHead + "\x02\x02" + icc.mid(60)}}));
            Keep keep;
            keep.metadata = true;
            exportedPicture(path("in.jpg"), true, keep);

            const QJsonObject in = exiftool({QStringLiteral("-EXIF:all")}, path("in.jpg"));
            const QJsonObject out = exiftool({QStringLiteral("-EXIF:all")}, path("out.jpg"));
            ASSERT_TRUE(in.contains("IFD1:ThumbnailLength")) << "the source must have a thumbnail to lose";
            EXPECT_FALSE(out.contains("IFD1:ThumbnailLength"));
            EXPECT_FALSE(out.contains("IFD1:ThumbnailOffset"));
            EXPECT_EQ(out.value("IFD0:Orientation").toInt(), 1);
            for (const char* tag : {"IFD0:Make", "IFD0:ModifyDate", "ExifIFD:DateTimeOriginal"})
                EXPECT_EQ(out.value(tag), in.value(tag)) << tag;
            EXPECT_EQ(out.value("ExifTool:ExifByteOrder"), in.value("ExifTool:ExifByteOrder"));

            EXPECT_EQ(exiftoolBinary(QStringLiteral("XMP"), path("out.jpg")), xmp.toUtf8());
            EXPECT_EQ(exiftoolBinary(QStringLiteral("ICC_Profile"), path("out.jpg")), icc);
        }
    }
}

}  // namespace
}  // namespace vm
