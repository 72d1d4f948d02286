/*
 * Answers questions about file names from their extensions alone, without opening a file. Loading
 * and adding share one table lookup, while folders compare with their own single extension.
 */
#include "picture/picture_types.h"

#include "picture/file_name.h"

namespace vm {

const PictureType* pictureTypeOf(const QString& path) {
    const QString extension = extensionOf(path);
    for (const PictureType& type : kPictureTypes) {
        // Points into the constant table, so it stays valid for the whole run and is not the
        // caller's to free.
        if (extension.compare(QLatin1String(type.extension), Qt::CaseInsensitive) == 0) return &type;
    }
    return nullptr;
}

bool isAddablePicture(const QString& path) {
    const PictureType* type = pictureTypeOf(path);
    return type && type->filterName;
}

bool isFolderPicture(const QString& fileName) {
    // A "jpeg" file is left out here, although pictureTypeOf knows it.
    return extensionOf(fileName).compare(QLatin1String(kFolderPictureExtension), Qt::CaseInsensitive) == 0;
}

QStringList pictureFilters() {
    QString all = QStringLiteral("All (");
    QStringList each;
    for (const PictureType& type : kPictureTypes) {
        if (!type.filterName) continue;
        const QString pattern = QStringLiteral("*.") + QLatin1String(type.extension);
        all += pattern + u';';
        each.append(QStringLiteral("%1 (%2)").arg(QLatin1String(type.filterName), pattern));
    }
    return QStringList{all + u')'} + each;
}

}  // namespace vm
