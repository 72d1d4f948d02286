#pragma once

#include <QByteArray>
#include <QString>

namespace vm {

// The whole of the regular file at path. A pipe or a device named like a file would block the
// window for good, so it is opened without waiting and refused. A file larger than maxBytes is
// refused with tooLarge as the reason, before it is read. Throws vm::Error
// (message::cannotOpenFile) with the reason.
//
// likely holds what the file may still hold, as read from it before: where it holds exactly
// that, likely is given back, shared, and no memory is taken for a copy, which costs more than
// reading the file through a small piece of memory used again and again.
//
// spare, when given, is memory the file is read into where it is large enough and nothing else
// holds it, such as the last file of a run: files read one after another into the memory of
// the one before take no fresh memory. A file read into new memory then gets room for one
// somewhat larger.
QByteArray readRegularFile(const QString& path, qint64 maxBytes, const QString& tooLarge, const QByteArray& likely = {},
                           QByteArray* spare = nullptr);

}  // namespace vm
