#include "picture/picture_loader.h"
#include "tests/picture/bitmap_builders.h"
#include "tests/support/hostile_jpegs.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace vm::test {
namespace {

// The most time a file under 1 MiB may take to be refused, from the path to the message.
constexpr qint64 kRefusalBoundMs = 50;

QByteArray iconWithTextBomb() {
    return icoFile(
        {{1, 1, 32,
          kPngSignature + pngHeaderChunk(1, 1, 0) + pngChunk("tEXt", QByteArray("Comment\0", 8), 0x7FFFFFF0) +
              pngChunk("IDAT", storedZlib(bytesOf({0, 0}))) + pngChunk("IEND", {})}});
}

QByteArray runLengthBomb() {
    return bmpFile({40, 16384, 16384, 8, BiRle8, 1, {0xFF000000}, {}, bytesOf({0xFF, 0x01, 0xFF, 0x01, 0x00, 0x01})});
}

TEST(HostilePicturesPerf, EveryKindIsRefusedInMilliseconds) {
    QByteArray shortDcScan = dcScansOnly(3, 4096);
    shortDcScan.remove(shortDcScan.size() - 2 - 1000, 1000);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"arithmetic.jpg", arithmeticBomb()},
        {"end-of-band-runs.jpg", endOfBandBomb()},
        {"one-component.jpg", oneComponentBomb()},
        {"short-dc-scan.jpg", shortDcScan},
        {"many-scans.jpg", manyScansBomb()},
        {"run-length.bmp", runLengthBomb()},
        {"text-chunk.ico", iconWithTextBomb()},
        // Without their end markers: 2^28 pixels of empty blocks, a quarter of their codes cut
        // off, and a progressive picture whose last scan is cut.
        {"cut-scan.jpg", sequentialGreyWithoutEnd(16384, 16384, 1 << 18)},
        {"cut-progressive.jpg", progressiveCutShort()},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.bytes.size(), 1 << 20);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();

        QElapsedTimer timer;
        timer.start();
        EXPECT_THROW(loadPicture(path), std::exception);
        const qint64 elapsed = timer.elapsed();
        EXPECT_LT(elapsed, kRefusalBoundMs) << c.name << " took " << elapsed << " ms";
    }
}

}  // namespace
}  // namespace vm::test
