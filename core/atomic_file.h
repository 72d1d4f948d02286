#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace vm {

// Replaces the file at path with bytes, whole: the bytes go to a temporary file in the same
// folder, which is then renamed over the target. A failure leaves the earlier file intact.
// An existing target without write permission is refused, as is a folder that cannot be
// written. Throws vm::Error with the message
//   Cannot create file "<path>". <reason>
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Gives a file's bytes to write piece by piece, and stops once write returns false.
using FileBytes = std::function<void(const std::function<bool(QByteArrayView)>& write)>;

// A file written whole and flushed to the disk under a temporary name beside its target, not
// yet in place: commit() renames it over the target, and a file never committed is removed.
class PreparedFile {
public:
    PreparedFile() = default;
    PreparedFile(const PreparedFile&) = delete;
    PreparedFile& operator=(const PreparedFile&) = delete;
    PreparedFile(PreparedFile&& other) noexcept;
    PreparedFile& operator=(PreparedFile&& other) = delete;
    ~PreparedFile();

    // Throws vm::Error as writeFileAtomically does when the rename fails, the target untouched.
    void commit();

private:
    friend PreparedFile prepareFile(const QString& path, const FileBytes& bytes);
    PreparedFile(QString path, QByteArray temp, QByteArray target)
        : path_(std::move(path)), temp_(std::move(temp)), target_(std::move(target)) {}
    void discard();

    QString path_;
    QByteArray temp_;  // empty once committed or removed
    QByteArray target_;
};

// The first part of writeFileAtomically: all but the rename, with the same checks and errors.
// What must succeed before the file may replace its target can go on meanwhile. The file's
// bytes come piece by piece, so that a file made mostly of another's bytes need not be put
// together in memory first.
PreparedFile prepareFile(const QString& path, const FileBytes& bytes);

// Nothing when writeFileAtomically may create files in folder, else why not, by the same rule
// it follows.
std::optional<QString> folderWriteRefusal(const QString& folder);

}  // namespace vm
