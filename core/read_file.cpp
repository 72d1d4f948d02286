#include "core/read_file.h"

#include "core/error.h"
#include "core/messages.h"

#include <QFile>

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

}  // namespace

QByteArray readRegularFile(const QString& path, qint64 maxBytes, const QString& tooLarge) {
    const Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) refuseOpen(path, systemMessage(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) refuseOpen(path, systemMessage(errno));
    if (S_ISDIR(info.st_mode)) refuseOpen(path, systemMessage(EISDIR));
    if (!S_ISREG(info.st_mode)) refuseOpen(path, message::kNotRegularFile);
    if (info.st_size > maxBytes) refuseOpen(path, tooLarge);

    // What the file holds when it is opened; a file that shrinks meanwhile gives what is left.
    QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) refuseOpen(path, systemMessage(errno));
        if (got == 0) break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

}  // namespace vm
