#include "core/read_file.h"

#include "core/error.h"
#include "core/messages.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace vm {

namespace {

[[noreturn]] void refuseOpen(const QString& path, const QString& reason) {
    throw Error(message::cannotOpenFile(path, reason));
}

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads into data what the file holds from offset on, up to size bytes or its end; how many.
qsizetype readAt(const QString& path, int fd, char* data, qsizetype size, qsizetype offset) {
    qsizetype done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, data + done, static_cast<size_t>(size - done), offset + done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) refuseOpen(path, systemMessage(errno));
        if (got == 0) break;
        done += got;
    }
    return done;
}

// How many of likely's first bytes the file holds too, in whole pieces, and whether it holds
// them all and nothing after them.
struct Likeness {
    qsizetype same = 0;
    bool whole = false;
};

Likeness likenessTo(const QString& path, int fd, const QByteArray& likely) {
    constexpr qsizetype kPiece = qsizetype{64} << 10;
    const std::unique_ptr<char[]> piece(new char[kPiece]);
    Likeness likeness;
    while (likeness.same < likely.size()) {
        const qsizetype wanted = std::min(kPiece, likely.size() - likeness.same);
        const qsizetype got = readAt(path, fd, piece.get(), wanted, likeness.same);
        if (got != wanted || std::memcmp(piece.get(), likely.constData() + likeness.same, got) != 0) return likeness;
        likeness.same += got;
    }
    likeness.whole = readAt(path, fd, piece.get(), 1, likeness.same) == 0;
    return likeness;
}

}  // namespace

QByteArray readRegularFile(const QString& path, qint64 maxBytes, const QString& tooLarge, const QByteArray& likely,
                           QByteArray* spare) {
    const Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) refuseOpen(path, systemMessage(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) refuseOpen(path, systemMessage(errno));
    if (S_ISDIR(info.st_mode)) refuseOpen(path, systemMessage(EISDIR));
    if (!S_ISREG(info.st_mode)) refuseOpen(path, message::kNotRegularFile);
    if (info.st_size > maxBytes) refuseOpen(path, tooLarge);

    Likeness likeness;
    if (!likely.isEmpty() && info.st_size == likely.size()) {
        likeness = likenessTo(path, file.fd, likely);
        if (likeness.whole) return likely;
    }
    // What the file holds when it is opened; a file that shrinks meanwhile gives what is left.
    const auto size = static_cast<qsizetype>(info.st_size);
    QByteArray bytes;
    if (spare && spare->isDetached() && spare->capacity() >= size) {
        bytes = std::move(*spare);
    } else if (spare) {
        // Room for the next file of a run, which is most often about as large.
        bytes.reserve(size + size / 8);
    }
    bytes.resize(size);
    std::memcpy(bytes.data(), likely.constData(), static_cast<size_t>(likeness.same));
    const qsizetype rest =
        readAt(path, file.fd, bytes.data() + likeness.same, bytes.size() - likeness.same, likeness.same);
    bytes.truncate(likeness.same + rest);
    return bytes;
}

}  // namespace vm
