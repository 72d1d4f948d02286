#pragma once

#include <QString>
#include <QStringList>

namespace vm {

// list.txt: one path a line, every line ended by CR LF; an empty list is an empty file.

// Lines end at CR, LF or CR LF; a last line without an end still counts; an empty line is an
// empty entry; reading stops at the first NUL byte. Throws vm::Error when the file cannot be
// opened.
QStringList loadListFile(const QString& path);

// Replaces the file whole (see WriteFileAtomically). Throws vm::Error on failure.
void saveListFile(const QString& path, const QStringList& entries);

}  // namespace vm
