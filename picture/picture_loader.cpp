#include "picture/picture_loader.h"

#include "core/error.h"
#include "core/messages.h"
#include "picture/bmp_decoder.h"
#include "picture/file_name.h"
#include "picture/ico_decoder.h"
#include "picture/jpeg_codec.h"
#include "picture/picture_limits.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace vm {
namespace {

// A JPEG of the largest picture accepted stays well below this; a larger file is not read in.
constexpr qint64 kMaxJpegFileBytes = qint64{1} << 30;
// A BMP or icon of the largest picture accepted: 32-bit pixels, an icon's 1-bit mask, headers.
constexpr qint64 kMaxBitmapFileBytes = kMaxPicturePixels * 4 + kMaxPicturePixels / 8 + (qint64{1} << 20);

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

// The file is read whole, up to maxBytes, and decoded from memory.
QByteArray readWholeFile(const QString& path, qint64 maxBytes) {
    QFile file;
    openForReading(file, path);
    if (file.size() > maxBytes) throw Error(message::cannotOpenFile(path, systemMessage(EFBIG)));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw Error(message::cannotOpenFile(path, file.errorString()));
    return bytes;
}

}  // namespace

DecodedPicture loadPicture(const QString& path, int orientation) {
    const QString extension = extensionOf(path);
    const QString lower = extension.toLower();
    if (lower == u"jpg" || lower == u"jpeg")
        return decodeUprightJpeg(readWholeFile(path, kMaxJpegFileBytes), orientation);
    if (lower == u"bmp")
        return DecodedPicture::fromStored(decodeBmp(readWholeFile(path, kMaxBitmapFileBytes)), orientation);
    if (lower == u"ico")
        return DecodedPicture::fromStored(decodeIco(readWholeFile(path, kMaxBitmapFileBytes)), orientation);
    throw Error(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
}

}  // namespace vm
