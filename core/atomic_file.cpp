#include "core/atomic_file.h"

#include "core/error.h"
#include "core/messages.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <new>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

namespace {

// Keeps the temporary name within the 255-byte limit of a file name.
constexpr qsizetype kMaxNameInTempName = 200;
constexpr int kTempNameAttempts = 100;
constexpr qsizetype kWrittenBackAtOnce = qsizetype{1} << 20;

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw Error(message::cannotCreateFile(path, reason));
}

[[noreturn]] void fail(const QString& path, int error) {
    fail(path, systemMessage(error));
}

enum class Place { File, Folder };

// Nothing when we may write, else why not. A read-only file or folder is refused to everyone,
// root included, so that "read-only" means the same for every user; access() alone would let
// root through, so the write bits of the mode are checked as well.
std::optional<QString> writeRefusal(const QByteArray& name, const struct stat& info, int accessMode, Place place) {
    if ((info.st_mode & 0222) == 0) return place == Place::File ? message::kFileReadOnly : message::kFolderReadOnly;
    if (::access(name.constData(), accessMode) == 0) return std::nullopt;
    if (errno == EACCES) return place == Place::File ? message::kNoRightToWriteFile : message::kNoRightToWriteInFolder;
    return systemMessage(errno);
}

bool writeAll(int fd, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

}  // namespace

std::optional<QString> folderWriteRefusal(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) return systemMessage(errno);
    if (!S_ISDIR(info.st_mode)) return systemMessage(ENOTDIR);
    return writeRefusal(name, info, W_OK | X_OK, Place::Folder);
}

PreparedFile prepareFile(const QString& path, const FileBytes& bytes) {
    // Through a symbolic link the file it names is replaced and the link stays a link.
    const QFileInfo given(path);
    const QString resolved = given.isSymLink() ? given.canonicalFilePath() : QString();
    const QFileInfo targetInfo(resolved.isEmpty() ? path : resolved);
    const QByteArray target = QFile::encodeName(targetInfo.filePath());
    const QByteArray folder = QFile::encodeName(targetInfo.absolutePath());

    struct stat existing;
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode)) fail(path, EISDIR);
        if (const auto refusal = writeRefusal(target, existing, W_OK, Place::File)) fail(path, *refusal);
    } else if (errno != ENOENT) {
        fail(path, errno);
    }
    struct stat folderInfo;
    if (::stat(folder.constData(), &folderInfo) != 0) {
        if (errno == ENOENT) fail(path, message::kFolderMissing);
        fail(path, errno);
    }
    if (const auto refusal = writeRefusal(folder, folderInfo, W_OK | X_OK, Place::Folder)) fail(path, *refusal);

    const QByteArray name = QFile::encodeName(targetInfo.fileName()).left(kMaxNameInTempName);
    QByteArray temp;
    int fd = -1;
    for (int attempt = 1; fd < 0; ++attempt) {
        temp = folder + "/." + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == kTempNameAttempts)) fail(path, errno);
    }

    // A new file gets 0666 less the umask from open(); a replaced file keeps its own mode.
    bool ok = !exists || ::fchmod(fd, existing.st_mode & 07777) == 0;
    // Bytes made as they are written may fail to be made: the half-written file goes.
    const auto discard = [&] {
        ::close(fd);
        ::unlink(temp.constData());
    };
    try {
        off_t offset = 0;
        if (ok) {
            bytes([&](QByteArrayView piece) {
                if (!ok) return false;
                ok = writeAll(fd, piece);
                // A large piece goes to the disk at once, while the rest is written or made, so
                // that little is left to wait for when the file is flushed.
                if (ok && piece.size() >= kWrittenBackAtOnce)
                    ::sync_file_range(fd, offset, static_cast<off_t>(piece.size()), SYNC_FILE_RANGE_WRITE);
                offset += static_cast<off_t>(piece.size());
                return ok;
            });
        }
    } catch (const std::bad_alloc&) {
        discard();
        fail(path, message::kOutOfMemory);
    } catch (...) {
        discard();
        throw;
    }
    ok = ok && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        fail(path, error);
    }
    return PreparedFile(path, temp, target);
}

PreparedFile::PreparedFile(PreparedFile&& other) noexcept
    : path_(std::move(other.path_)), temp_(std::move(other.temp_)), target_(std::move(other.target_)) {
    other.temp_.clear();
}

PreparedFile::~PreparedFile() {
    discard();
}

void PreparedFile::discard() {
    if (!temp_.isEmpty()) ::unlink(temp_.constData());
    temp_.clear();
}

void PreparedFile::commit() {
    if (temp_.isEmpty()) return;
    if (::rename(temp_.constData(), target_.constData()) != 0) {
        const int error = errno;
        discard();
        fail(path_, error);
    }
    temp_.clear();
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    prepareFile(path, [&bytes](const auto& write) { write(bytes); }).commit();
}

}  // namespace vm
