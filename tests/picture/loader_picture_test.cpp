/*
 * Opens pictures by path through loadPicture and checks the pixels, or the exact error text, that
 * come back. The BMP files are put together byte by byte: a BmpVariant goes through buildBmp,
 * which picks a row encoder, while expectedPicture draws the same pattern straight into a QImage.
 * Both sides take their colours from indexAt and kSixteenColours, so a change to either moves file
 * and expectation together. The later tests cover damaged files, icons, the choice of decoder by
 * extension, and paths that are missing, folders or pipes. Each test gets a fixture with its own
 * temporary folder.
 */
#include "picture/picture_loader.h"

#include "core/messages.h"
#include "picture/bmp_writer.h"
#include "picture/jpeg_codec.h"
#include "tests/picture/codec_test_pictures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <vector>

namespace vm {
namespace {

using test::errorOf;
using test::writeFileBytes;

// What a refused BMP or icon file says, named as the file is.
QString notValid(const QString& format, const QString& path) {
    // The two-argument arg fills both places in one pass, so a path that itself contains "%1" is
    // left as it is.
    return QStringLiteral("Не удалось открыть картинку %1 \"%2\": файл повреждён или это картинка другого формата.")
        .arg(format, path);
}

// ---- BMP files built byte by byte ----

constexpr int kWidth = 5;  // odd, so rows of every depth need padding
constexpr int kHeight = 3;
// Serves both as the palette written to the file and as the true colour of each index. The 5 x 3
// pattern reaches index 4 + 2 * 2 = 8 at most, so the later entries appear in palettes but not in
// pixels.
constexpr QRgb kSixteenColours[16] = {qRgb(0, 0, 0),     qRgb(255, 255, 255), qRgb(255, 0, 0),     qRgb(0, 255, 0),
                                      qRgb(0, 0, 255),   qRgb(255, 255, 0),   qRgb(0, 255, 255),   qRgb(255, 0, 255),
                                      qRgb(128, 0, 0),   qRgb(0, 128, 0),     qRgb(0, 0, 128),     qRgb(128, 128, 0),
                                      qRgb(0, 128, 128), qRgb(128, 0, 128),   qRgb(192, 192, 192), qRgb(64, 64, 64)};

// Each row starts two colours further on: with 16 colours the rows begin at 0, 2 and 4, so a
// picture loaded upside down differs from the expected one. With 2 colours the shift cancels out
// and the rows are alike.
int indexAt(int x, int y, int colours) {
    return (x + 2 * y) % colours;
}

QImage expectedPicture(int colours) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) image.setPixel(x, y, kSixteenColours[indexAt(x, y, colours)]);
    }
    return image;
}

void append16(QByteArray& out, std::uint16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void append32(QByteArray& out, std::uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// The values go into the header's compression field as they are, so they must stay the numbers the
// BMP format assigns.
enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, Bitfields = 3 };

struct BmpVariant {
    const char* name;
    int bitsPerPixel;
    Compression compression;
    bool topDown;
    // buildBmp writes whatever masks are here without looking at the compression, so leave the
    // list empty for the other kinds.
    std::vector<std::uint32_t> masks;  // red, green, blue; only with kBitfields
};

// 1 bit gives 2 colours and 4 bits give 16; 8 bits would allow 256 but are capped at the 16 the
// table holds. Deeper pixels have no palette and use all 16 as direct colours.
int coloursOf(const BmpVariant& v) {
    return v.bitsPerPixel <= 8 ? std::min(16, 1 << v.bitsPerPixel) : 16;
}

// One stored row of an uncompressed file, padded to 4 bytes.
QByteArray uncompressedRow(const BmpVariant& v, int y) {
    QByteArray row;
    const int colours = coloursOf(v);
    if (v.bitsPerPixel <= 8) {
        int bits = 0, acc = 0;
        for (int x = 0; x < kWidth; ++x) {
            // Pixels are packed from the high bit down. At 1 bit, row 0 has the indexes 0 1 0 1 0,
            // so acc ends as 01010 with 5 bits; the shift by 3 after the loop makes it 0x50.
            acc = acc << v.bitsPerPixel | indexAt(x, y, colours);
            bits += v.bitsPerPixel;
            if (bits == 8) {
                row.append(char(acc));
                bits = acc = 0;
            }
        }
        if (bits) row.append(char(acc << (8 - bits)));
    } else {
        for (int x = 0; x < kWidth; ++x) {
            const QRgb c = kSixteenColours[indexAt(x, y, colours)];
            if (v.bitsPerPixel == 16) {
                // Without masks a 16-bit pixel is read as 5-5-5, so green gets its sixth bit just
                // with bit fields. Dark red (128, 0, 0) becomes 16 in 5 bits: 0x8000 as 5-6-5 and
                // 0x4000 as 5-5-5.
                const bool is565 = v.compression == Bitfields;
                const int r = qRed(c) >> 3, g = qGreen(c) >> (is565 ? 2 : 3), b = qBlue(c) >> 3;
                append16(row, static_cast<std::uint16_t>(is565 ? (r << 11 | g << 5 | b) : (r << 10 | g << 5 | b)));
            } else {
                row.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
                // The fourth byte is zero, yet BmpInEveryCommonVariant expects opaque pixels, so a
                // decoder that took it for alpha would fail.
                if (v.bitsPerPixel == 32) row.append('\0');
            }
        }
    }
    while (row.size() % 4) row.append('\0');
    return row;
}

// One row run-length encoded: the first three pixels as an absolute run, the rest as runs
// of one pixel each, then end of line.
QByteArray rleRow(const BmpVariant& v, int y) {
    const int colours = coloursOf(v);
    // A zero followed by a count of 3 or more starts an absolute run; 0, 1 and 2 in that place are
    // escape codes, so 3 is the shortest possible. The explicit length is needed because the first
    // byte is a NUL.
    QByteArray row("\x00\x03", 2);
    if (v.compression == Rle8) {
        for (int x = 0; x < 3; ++x) row.append(char(indexAt(x, y, colours)));
        row.append('\0');  // an absolute run ends on a 16-bit boundary
        for (int x = 3; x < kWidth; ++x) row.append('\x01').append(char(indexAt(x, y, colours)));
    } else {
        // Two pixels share a byte, the left one in the high half. Row 1 has the indexes 2, 3, 4
        // and gives 0x23 0x40: two bytes, already on a 16-bit boundary, so no filler follows as it
        // does for RLE8.
        row.append(char(indexAt(0, y, colours) << 4 | indexAt(1, y, colours)));
        row.append(char(indexAt(2, y, colours) << 4));
        for (int x = 3; x < kWidth; ++x) row.append('\x01').append(char(indexAt(x, y, colours) << 4));
    }
    return row.append("\x00\x00", 2);
}

QByteArray buildBmp(const BmpVariant& v) {
    QByteArray pixels;
    for (int i = 0; i < kHeight; ++i) {
        // Rows are stored from the bottom up unless the file is top-down: the first one written is
        // then y = 2.
        const int y = v.topDown ? i : kHeight - 1 - i;
        pixels += v.compression == Rle8 || v.compression == Rle4 ? rleRow(v, y) : uncompressedRow(v, y);
    }
    // End of bitmap, after the end of line that closes the last row.
    if (v.compression == Rle8 || v.compression == Rle4) pixels.append("\x00\x01", 2);

    QByteArray table;
    if (v.bitsPerPixel <= 8) {
        for (int i = 0; i < coloursOf(v); ++i)
            table.append(char(qBlue(kSixteenColours[i])))
                .append(char(qGreen(kSixteenColours[i])))
                .append(char(qRed(kSixteenColours[i])))
                .append('\0');
    }
    // The masks take the place of a palette right after the 40-byte header, and being part of
    // table they are counted in the pixel offset.
    for (std::uint32_t mask : v.masks) append32(table, mask);

    // File header, info header, then palette or masks. Plain 24 bits start their pixels at 54,
    // which is where the "headers only" case cuts; an 8-bit file with 16 entries of 4 bytes starts
    // them at 118.
    const auto offset = static_cast<std::uint32_t>(14 + 40 + table.size());
    QByteArray file("BM");
    append32(file, offset + static_cast<std::uint32_t>(pixels.size()));
    append32(file, 0);
    append32(file, offset);
    append32(file, 40);
    append32(file, kWidth);
    // A negative height marks a top-down file; the cast stores -3 as 0xFFFFFFFD, its two's
    // complement form.
    append32(file, static_cast<std::uint32_t>(v.topDown ? -kHeight : kHeight));
    append16(file, 1);
    append16(file, static_cast<std::uint16_t>(v.bitsPerPixel));
    append32(file, v.compression);
    append32(file, static_cast<std::uint32_t>(pixels.size()));
    append32(file, 2835);
    append32(file, 2835);
    // The count has to be given at 8 bits, because zero would stand for a full palette of 256
    // entries and the table has 16.
    append32(file, v.bitsPerPixel <= 8 ? coloursOf(v) : 0);
    append32(file, 0);
    return file + table + pixels;
}

BmpVariant plain24() {
    return {"24 bits", 24, Rgb, false, {}};
}

// ---- the tests ----

class LoaderTest : public testing::Test {
protected:
    // Names a file without creating it, which the tests for missing files, folders and pipes rely
    // on.
    QString pathOf(const QString& name) const { return dir_.filePath(name); }

    QString put(const QString& name, const QByteArray& bytes) const {
        QString path = pathOf(name);
        // Names such as "album.jpg/picture.bmp" need their folder first; mkpath also succeeds when
        // the folder is already there.
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(writeFileBytes(path, bytes)) << name.toStdString();
        return path;
    }

    QTemporaryDir dir_;
};

TEST_F(LoaderTest, BmpInEveryCommonVariant) {
    const BmpVariant variants[] = {
        {"1 bit, palette", 1, Rgb, false, {}},
        {"4 bits, palette", 4, Rgb, false, {}},
        {"8 bits, palette", 8, Rgb, false, {}},
        {"8 bits, top-down", 8, Rgb, true, {}},
        {"8 bits, RLE8", 8, Rle8, false, {}},
        {"4 bits, RLE4", 4, Rle4, false, {}},
        {"16 bits, 5-5-5", 16, Rgb, false, {}},
        {"16 bits, 5-6-5 bit fields", 16, Bitfields, false, {0xF800, 0x07E0, 0x001F}},
        plain24(),
        {"24 bits, top-down", 24, Rgb, true, {}},
        {"32 bits", 32, Rgb, false, {}},
        {"32 bits, bit fields", 32, Bitfields, false, {0x00FF0000, 0x0000FF00, 0x000000FF}},
    };
    for (const BmpVariant& v : variants) {
        SCOPED_TRACE(v.name);
        const QImage loaded = loadPicture(put(QStringLiteral("picture.bmp"), buildBmp(v))).pixels();
        EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
        EXPECT_TRUE(test::allOpaque(loaded));
        // 5 bits per channel cannot hold 8-bit values exactly.
        EXPECT_LE(test::maxChannelDifference(loaded, expectedPicture(coloursOf(v))), v.bitsPerPixel == 16 ? 8 : 0);
    }
}

TEST_F(LoaderTest, DamagedOrHostileBmpIsNotValid) {
    const QByteArray good = buildBmp(plain24());
    QByteArray huge = good;
    // Bytes 18 and 22 hold the width and height, 4 and 8 bytes into the info header. data()
    // detaches the copy, so good keeps its real size for the other cases.
    qToLittleEndian<std::int32_t>(60000, huge.data() + 18);
    qToLittleEndian<std::int32_t>(60000, huge.data() + 22);
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    test::gradientPicture(4, 4).save(&pngBuffer, "PNG");

    // The error texts in the table contain the path, so it is fixed before any file exists; the
    // loop then asserts that put wrote to that same path.
    const QString path = pathOf(QStringLiteral("damaged.bmp"));
    const QString damaged = notValid(QStringLiteral("BMP"), path);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString error;
    };
    // Cutting 7 bytes off the RLE8 file removes the end of bitmap, the last end of line and the
    // final run, plus the index of the run before it: the data stops after a count with no colour.
    const Case cases[] = {
        {"empty", QByteArray(), QStringLiteral("Не удалось открыть картинку BMP \"%1\": файл пуст.").arg(path)},
        {"random bytes", QByteArray("\x13\x57\x9b\xdf\x02\x46\x8a\xce", 8).repeated(40), damaged},
        {"cut in the pixels", good.chopped(10), damaged},
        {"headers only", good.left(54), damaged},
        {"run-length data cut", buildBmp({"RLE8", 8, Rle8, false, {}}).chopped(7), damaged},
        {"header claims 60000 x 60000", huge,
         QStringLiteral("Не удалось открыть картинку BMP \"%1\": картинка слишком велика — программа открывает "
                        "картинки не больше 268 435 456 пикселей (16384 × 16384).")
             .arg(path)},
        {"a PNG named .bmp", png, damaged},
        {"a JPEG named .bmp", encodeJpeg(test::rowsOf(test::gradientPicture(8, 8)), 80), damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(put(QStringLiteral("damaged.bmp"), c.bytes), path);
        EXPECT_EQ(errorOf([&] { loadPicture(path); }).toStdString(), c.error.toStdString());
    }
}

TEST_F(LoaderTest, IconTransparencyShowsWhite) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y) {
        // qRgb sets alpha to 255, so the left half is opaque blue and the right half stays
        // transparent. The pixels checked below, x = 3 and x = 12, lie one in each half.
        for (int x = 0; x < 8; ++x) icon.setPixel(x, y, qRgb(0, 0, 255));
    }
    QByteArray ico;
    QBuffer buffer(&ico);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "ico").write(icon));

    const QImage loaded = loadPicture(put(QStringLiteral("icon.ico"), ico)).pixels();
    EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
    ASSERT_EQ(loaded.size(), QSize(16, 16));
    EXPECT_EQ(loaded.pixel(3, 5), qRgb(0, 0, 255));
    EXPECT_EQ(loaded.pixel(12, 5), qRgb(255, 255, 255));

    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    icon.save(&pngBuffer, "PNG");
    // Noise, an icon cut short, and a bare PNG without the icon wrapping: all three must give the
    // same ICO message.
    for (const QByteArray& broken : {QByteArray(64, '\x11'), ico.chopped(20), png}) {
        const QString path = put(QStringLiteral("broken.ico"), broken);
        EXPECT_EQ(errorOf([&] { loadPicture(path); }), notValid(QStringLiteral("ICO"), path));
    }
}

// The extension of the file name, letter case ignored, chooses the decoder; the content is
// never sniffed, so a file under the wrong extension fails in that extension's decoder.
TEST_F(LoaderTest, ExtensionChoosesTheDecoder) {
    const QImage source = test::gradientPicture(37, 29);
    const QByteArray jpeg = encodeJpeg(test::rowsOf(source), 90);
    // JPEG loses detail, so its cases are compared with a direct decode of the same bytes, while
    // the BMP cases must give back the source exactly.
    const QImage decodedJpeg = decodeJpeg(jpeg);
    const QByteArray bmp = encodeBmp(test::rowsOf(source));

    struct Case {
        const char* name;
        // References to the locals above, which have to outlive the table.
        const QByteArray& bytes;
        const QImage& expected;
    };
    const Case cases[] = {
        {"photo.jpg", jpeg, decodedJpeg},       {"PHOTO.JPG", jpeg, decodedJpeg},
        {"photo.Jpeg", jpeg, decodedJpeg},      {"album.bmp/photo.jpeg", jpeg, decodedJpeg},
        {"picture.bmp", bmp, source},           {"PICTURE.BMP", bmp, source},
        {"album.jpg/picture.bmp", bmp, source},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage loaded = loadPicture(put(QString::fromLatin1(c.name), c.bytes)).pixels();
        EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
        EXPECT_EQ(loaded, c.expected);
    }

    // The bytes 0x42 0x4d in the message are the "BM" a bitmap starts with, which shows that the
    // file did reach libjpeg.
    const QString bitmapAsJpeg = put(QStringLiteral("really_a_bitmap.jpg"), bmp);
    EXPECT_EQ(errorOf([&] { loadPicture(bitmapAsJpeg); }),
              QStringLiteral("Не удалось открыть картинку JPEG \"%1\": файл повреждён или это картинка другого формата "
                             "(libjpeg: Not a JPEG file: starts with 0x42 0x4d).")
                  .arg(bitmapAsJpeg));
    // Half the file still begins as a JPEG, so the error is the one for a file that ends early and
    // not the one for a wrong format.
    const QString cut = put(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2));
    EXPECT_EQ(errorOf([&] { loadPicture(cut); }),
              QStringLiteral("Не удалось открыть картинку JPEG \"%1\": файл обрывается раньше, чем кончается картинка "
                             "(libjpeg: Premature end of JPEG file).")
                  .arg(cut));
}

TEST_F(LoaderTest, UnknownExtensionIsNamedAsWritten) {
    struct Case {
        const char* name;
        const char* extension;  // nullptr: none
    };
    const Case cases[] = {
        {"photo.png", "png"},
        {"photo.Gif", "Gif"},
        {"photo.jpg.txt", "txt"},
        {"photo", nullptr},
        {"photo.", nullptr},
        {"album.jpg/photo", nullptr},
        // The extension is judged before the file is looked for.
        {"missing.tiff", "tiff"},
    };
    // Real JPEG data goes into the files, so the name alone can be the ground for refusal.
    const QByteArray jpeg = encodeJpeg(test::rowsOf(test::gradientPicture(8, 8)), 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        // The "missing" file is not created; getting the extension message and not "no such file"
        // proves the order of the two checks.
        const QString path = name.startsWith(u"missing") ? pathOf(name) : put(name, jpeg);
        const QString which = c.extension ? QStringLiteral("расширение \".%1\"").arg(QLatin1String(c.extension))
                                          : QStringLiteral("нет расширения");
        EXPECT_EQ(errorOf([&] { loadPicture(path); }),
                  QStringLiteral("Не удалось открыть картинку \"%1\": программа открывает только файлы .jpg, .jpeg, "
                                 ".bmp и .ico, а у этого файла %2.")
                      .arg(path, which));
    }
}

TEST_F(LoaderTest, FileThatCannotBeOpenedIsNamedWithTheReason) {
    for (const char* name : {"gone.jpg", "gone.JPEG", "gone.bmp", "gone.ico"}) {
        SCOPED_TRACE(name);
        const QString path = pathOf(QString::fromLatin1(name));
        EXPECT_EQ(errorOf([&] { loadPicture(path); }),
                  QStringLiteral("Не удалось открыть файл \"%1\": нет такого файла или папки.").arg(path));
    }
    // The name has an accepted extension, so the refusal has to come from the attempt to open it.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.jpg")));
    const QString folder = pathOf(QStringLiteral("folder.jpg"));
    EXPECT_EQ(errorOf([&] { loadPicture(folder); }),
              QStringLiteral("Не удалось открыть файл \"%1\": это папка, а не файл.").arg(folder));
}

TEST_F(LoaderTest, PipeNamedLikeAPictureIsRefusedWithoutWaiting) {
    for (const char* name : {"pipe.jpg", "pipe.bmp"}) {
        const QString path = pathOf(QString::fromLatin1(name));
        // Opening a pipe for reading normally blocks until something opens it for writing, and
        // nothing here does, so a loader that simply opened it would hang the test.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        EXPECT_EQ(
            errorOf([&] { loadPicture(path); }),
            QStringLiteral("Не удалось открыть файл \"%1\": это не обычный файл, а устройство или канал.").arg(path));
    }
}

}  // namespace
}  // namespace vm
