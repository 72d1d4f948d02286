#include "picture/picture_loader.h"

#include "core/error.h"
#include "core/messages.h"
#include "picture/file_name.h"
#include "picture/jpeg_codec.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace vm {
namespace {

// The same cap as the JPEG decoder's: 1 GiB once the picture is Format_RGB32.
constexpr qint64 kMaxPixels = qint64{1} << 28;
constexpr int kMaxPictureMegabytes = static_cast<int>(kMaxPixels * 4 / (1024 * 1024));

// A JPEG of the largest picture accepted stays well below this; a larger file is not read in.
constexpr qint64 kMaxJpegFileBytes = qint64{1} << 30;

// Only a regular file is read: a pipe or a device named like a picture would block the
// window for good, so it is opened without waiting and refused.
void openForReading(QFile& file, const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw Error(message::cannotOpenFile(path, systemMessage(errno)));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw Error(message::cannotOpenFile(path, systemMessage(error)));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw Error(message::cannotOpenFile(
            path, S_ISDIR(info.st_mode) ? systemMessage(EISDIR) : QStringLiteral("Not a regular file")));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Error(message::cannotOpenFile(path, file.errorString()));
    }
}

[[noreturn]] void throwInvalidBitmap() {
    throw Error(QStringLiteral("Bitmap image is not valid"));
}

// Transparent parts show the white that an exported picture is drawn on.
QImage toRgb32(const QImage& image) {
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
    QImage opaque(image.size(), QImage::Format_RGB32);
    if (opaque.isNull()) return opaque;
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

// Passes reads through to a file and remembers whether one of them came up short. The
// toolkit's readers stop at the end of a truncated file and return the picture as far as it
// got, the rest of it uninitialised; a read that finds fewer bytes than it asked for is how
// such a file shows.
class ShortReadWatch : public QIODevice {
public:
    explicit ShortReadWatch(QIODevice& file) : file_(file) { open(ReadOnly | Unbuffered); }

    bool sawShortRead() const { return shortRead_; }
    bool isSequential() const override { return false; }
    qint64 size() const override { return file_.size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && file_.seek(pos); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 read = file_.read(data, maxSize);
        if (read < maxSize) shortRead_ = true;
        return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& file_;
    bool shortRead_ = false;
};

QImage readWithQt(const QString& path, const char* format) {
    QFile file;
    openForReading(file, path);
    ShortReadWatch watch(file);
    QImageReader reader(&watch, format);
    // Only the extension's own decoder may read the file, also where its plugin is missing:
    // guessing by content would let a PNG renamed to .ico through.
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kMaxPictureMegabytes);
    const QSize size = reader.size();
    if (size.isValid() && qint64{size.width()} * size.height() > kMaxPixels) throwInvalidBitmap();
    const QImage image = reader.read();
    if (image.isNull() || watch.sawShortRead()) throwInvalidBitmap();
    const QImage result = toRgb32(image);
    if (result.isNull()) throwInvalidBitmap();
    return result;
}

QImage readJpeg(const QString& path) {
    QFile file;
    openForReading(file, path);
    if (file.size() > kMaxJpegFileBytes) throw Error(message::cannotOpenFile(path, systemMessage(EFBIG)));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw Error(message::cannotOpenFile(path, file.errorString()));
    return decodeJpeg(bytes);
}

}  // namespace

QImage loadPicture(const QString& path) {
    const QString extension = extensionOf(path);
    const QString lower = extension.toLower();
    if (lower == u"jpg" || lower == u"jpeg") return readJpeg(path);
    if (lower == u"bmp") return readWithQt(path, "bmp");
    if (lower == u"ico") return readWithQt(path, "ico");
    throw Error(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
}

}  // namespace vm
