/*
 * Makes picture files for tests and sets their modification time. A test that needs a known time
 * writes the picture first, since writing gives the file a new one.
 */
#include "tests/support/temp_pictures.h"

#include "core/atomic_file.h"
#include "picture/bmp_writer.h"
#include "picture/jpeg_codec.h"

#include <QDateTime>
#include <QFile>
#include <stdexcept>

namespace vm::test {

void writePicture(const QString& path, int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // The rows are read straight from image through the captured reference, so image must live
    // until the encoding is done.
    const CanvasRows rows{width, height, [&image](int y) { return image.constScanLine(y); }};
    const QByteArray bytes =
        path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) ? encodeBmp(rows) : encodeJpeg(rows, 90);
    writeFileAtomically(path, bytes);
}

void setFileTime(const QString& path, const QDateTime& localTime) {
    QFile file(path);
    // ReadWrite creates a file that is missing, so a wrong path yields an empty file rather than
    // this error.
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(localTime, QFileDevice::FileModificationTime))
        throw std::runtime_error("cannot set the file time of " + path.toStdString());
}

}  // namespace vm::test
