#include "picture/picture_loader.h"

#include "core/error.h"
#include "picture/bmp_decoder.h"
#include "picture/ico_decoder.h"
#include "picture/jpeg_codec.h"
#include "picture/picture_limits.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {
namespace {

QString ExtensionOf(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// A JPEG of the largest picture accepted stays well below this; a larger file is not read in.
constexpr qint64 kMaxJpegFileBytes = qint64{1} << 30;
// A BMP or icon of the largest picture accepted: 32-bit pixels, an icon's 1-bit mask, headers.
constexpr qint64 kMaxBitmapFileBytes = kMaxPicturePixels * 4 + kMaxPicturePixels / 8 + (qint64{1} << 20);

[[noreturn]] void ThrowCannotOpen(const QString& path, const QString& reason) {
    throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

// Only a regular file is read: a pipe or a device named like a picture would block the
// window for good, so it is opened without waiting and refused.
void OpenForReading(QFile& file, const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) ThrowCannotOpen(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        ThrowCannotOpen(path, folder ? QString::fromLocal8Bit(std::strerror(EISDIR)) : QStringLiteral("Not a regular file"));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ThrowCannotOpen(path, file.errorString());
    }
}

// The file is read whole, up to maxBytes, and decoded from memory.
QByteArray readWholeFile(const QString& path, qint64 maxBytes) {
    QFile file;
    OpenForReading(file, path);
    if (file.size() > maxBytes) ThrowCannotOpen(path, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) ThrowCannotOpen(path, file.errorString());
    return bytes;
}

QImage ReadJpeg(const QString& path) {
    return DecodeJpeg(readWholeFile(path, kMaxJpegFileBytes));
}

}  // namespace

QImage LoadPicture(const QString& path) {
    const QString extension = ExtensionOf(path);
    const QString lower = extension.toLower();
    if (lower == u"jpg" || lower == u"jpeg") return ReadJpeg(path);
    if (lower == u"bmp") return decodeBmp(readWholeFile(path, kMaxBitmapFileBytes));
    if (lower == u"ico") return decodeIco(readWholeFile(path, kMaxBitmapFileBytes));
    throw Error(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
}

}  // namespace vm
