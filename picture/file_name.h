#pragma once

#include <QString>

namespace vm {

// Paths are split as text, at the last "/", without looking at the file system.

// What follows the last "/"; the whole path when it has none.
QString fileNameOf(const QString& path);

// What follows the last "." of the file name; empty when the name has no ".".
QString extensionOf(const QString& path);

// The path with its extension replaced by newExtension (which starts with "."): the path is
// cut at its last "." unless a "/" follows that "."; a path without one gets the extension
// appended, so a full stop in a folder name is never taken for an extension.
QString outputName(const QString& path, const QString& newExtension);

}  // namespace vm
