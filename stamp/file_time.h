#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vm {

// The modification time of the file at path in local time (with the offset in force on the
// file's own date), to the second. Nothing when the path names no
// file, names a folder, or the time falls outside the years 1980 to 2107.
// Only the directory entry is read, never the contents; a symbolic link stands for what it
// points to.
std::optional<QDateTime> fileTime(const QString& path);

}  // namespace vm
