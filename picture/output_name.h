#pragma once

#include <QString>

namespace vm {

// The name with its extension replaced by newExtension (which starts with "."): the name is
// cut at its last "." unless a "/" follows that "."; a name without one gets the extension
// appended, so a full stop in a folder name is never taken for an extension.
QString outputName(const QString& name, const QString& newExtension);

}  // namespace vm
