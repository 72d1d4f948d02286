/*
 * Builds bitmap and icon files, puts them in a temporary folder and opens them by path through
 * loadPicture. Good bitmaps are compared both with what decodeBmp makes of the same bytes and with
 * literal colours, so an error shared by loader and decoder still shows. Refused files are judged
 * by the exact error text, which carries the path, and by the time the refusal takes.
 */
#include "picture/picture_loader.h"

#include "picture/bmp_decoder.h"
#include "tests/picture/bitmap_builders.h"
#include "tests/picture/codec_test_pictures.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace vm {
namespace {

using test::bytesOf;
using test::errorOf;

class LoaderBitmapTest : public testing::Test {
protected:
    QString put(const QString& name, const QByteArray& bytes) const {
        QString path = dir_.filePath(name);
        EXPECT_TRUE(test::writeFileBytes(path, bytes)) << name.toStdString();
        return path;
    }

    QTemporaryDir dir_;
};

// Files that the toolkit's own readers got wrong open as the program's decoders show them.
TEST_F(LoaderBitmapTest, BmpAndIconOpenThroughTheProgramsDecoders) {
    // The masks stand in the order red, green, blue, alpha. 0xFF00 has all four red bits set and
    // 0xF00F all four blue bits, so a 4-bit 15 has to come out as 255.
    const QByteArray header56 = test::bmpFile({56,
                                               2,
                                               1,
                                               16,
                                               test::BiBitFields,
                                               0,
                                               {},
                                               {0x0F00, 0x00F0, 0x000F, 0xF000},
                                               test::packRows({{0xFF00, 0xF00F}}, 16)});
    // The run 01 11 draws one pixel of index 1, blue, and 00 01 then ends the picture. The two
    // pixels left undrawn are expected in palette entry 0, the orange.
    const QByteArray skipping = test::bmpFile(
        {40, 3, 1, 4, test::BiRle4, 2, {qRgb(255, 128, 0), qRgb(0, 0, 255)}, {}, bytesOf({0x01, 0x11, 0x00, 0x01})});
    struct Case {
        const char* name;
        const QByteArray& bytes;
        QRgb left, right;
    };
    const Case cases[] = {
        {"header56.bmp", header56, qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"SKIPPING.BMP", skipping, qRgb(0, 0, 255), qRgb(255, 128, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage loaded = loadPicture(put(QString::fromLatin1(c.name), c.bytes)).pixels();
        EXPECT_EQ(loaded, decodeBmp(c.bytes));
        EXPECT_EQ(loaded.pixel(0, 0), c.left);
        EXPECT_EQ(loaded.pixel(loaded.width() - 1, 0), c.right);
    }

    const QByteArray iconBomb =
        test::icoFile({{1, 1, 32,
                        test::kPngSignature + test::pngHeaderChunk(1, 1, 0) +
                            test::pngChunk("tEXt", QByteArray("Comment\0", 8), 0x7FFFFFF0) +
                            test::pngChunk("IDAT", test::storedZlib(bytesOf({0, 0}))) + test::pngChunk("IEND", {})}});
    // Started before the file is written, so the limit below covers writing the icon as well as
    // refusing it.
    QElapsedTimer timer;
    timer.start();
    const QString bomb = put(QStringLiteral("bomb.ico"), iconBomb);
    EXPECT_EQ(errorOf([&] { loadPicture(bomb); }),
              QStringLiteral("Не удалось открыть картинку ICO \"%1\": файл повреждён или это картинка другого формата.")
                  .arg(bomb));
    EXPECT_LT(timer.elapsed(), 50);
}

// A file larger than the largest picture could need is not read in at all.
TEST_F(LoaderBitmapTest, OversizedFileIsNotReadIn) {
    for (const char* name : {"huge.bmp", "huge.ico"}) {
        SCOPED_TRACE(name);
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 3 << 30 is 3 GiB, or 12 bytes for each of the 268 435 456 pixels allowed; qint64 keeps
        // the shift from overflowing a 32-bit int.
        ASSERT_TRUE(file.resize(qint64{3} << 30));  // sparse: takes no disk space
        file.close();
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(errorOf([&] { loadPicture(path); }).toStdString(),
                  QStringLiteral("Не удалось открыть файл \"%1\": файл слишком велик для картинки — программа "
                                 "открывает картинки не больше 268 435 456 пикселей (16384 × 16384).")
                      .arg(path)
                      .toStdString());
        // Reading 3 GiB within 50 ms would take 60 GiB/s, so a loader that reads first and checks
        // the size later fails here.
        EXPECT_LT(timer.elapsed(), 50);
    }
}

}  // namespace
}  // namespace vm
