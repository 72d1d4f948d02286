/*
 * Splits paths by text searches alone.
 */
#include "picture/file_name.h"

namespace vm {

QString fileNameOf(const QString& path) {
    // Without a "/" the index is -1, so the cut starts at 0.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString extensionOf(const QString& path) {
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString outputName(const QString& path, const QString& newExtension) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // In "a.b/c" the dot stands before the slash, so nothing is cut.
    const bool hasExtension = dot >= 0 && dot > path.lastIndexOf(u'/');
    return (hasExtension ? path.first(dot) : path) + newExtension;
}

}  // namespace vm
