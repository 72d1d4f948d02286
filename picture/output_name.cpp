/*
 * Works on the text of the name alone and does not look at the disk.
 */
#include "picture/output_name.h"

namespace vm {

QString outputName(const QString& name, const QString& newExtension) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // In "a.b/c" the dot at 1 comes before the slash at 3, so nothing is cut.
    const bool hasExtension = dot >= 0 && dot > name.lastIndexOf(u'/');
    return (hasExtension ? name.first(dot) : name) + newExtension;
}

}  // namespace vm
