#pragma once

#include <QString>
#include <QStringList>

namespace vm {

// The picture files the program knows, told apart by the extension of their names, letter case
// ignored. Every place that asks whether a name is a picture asks this table.
enum class PictureFormat { Jpeg, Bmp, Ico };

struct PictureType {
    const char* extension;  // without its dot
    PictureFormat format;
    // The name of the open dialog's filter for this extension. An icon has none: it opens when
    // the list names it, but the add commands and a drop do not offer it.
    const char* filterName;
};

inline constexpr PictureType kPictureTypes[] = {
    {"jpg", PictureFormat::Jpeg, "JPEG Image File"},
    {"jpeg", PictureFormat::Jpeg, "JPEG Image File"},
    {"bmp", PictureFormat::Bmp, "Bitmaps"},
    {"ico", PictureFormat::Ico, nullptr},
};

// A folder adds only its files of this extension.
inline constexpr char kFolderPictureExtension[] = "jpg";

// What each output is written as.
inline constexpr char kJpegOutputExtension[] = ".jpg";
inline constexpr char kBmpOutputExtension[] = ".bmp";

// The type of the file the path names, by its extension; nothing for any other name.
const PictureType* pictureTypeOf(const QString& path);

// Whether the add commands and a drop take the file: a type with a filter of its own.
bool isAddablePicture(const QString& path);

// Whether adding a folder takes the file.
bool isFolderPicture(const QString& fileName);

// The open dialog's filters: every addable type first, then each alone, in the table's order.
QStringList pictureFilters();

}  // namespace vm
