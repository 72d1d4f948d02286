#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

namespace vm::test {

// EXIF data written field by field, as a camera would, for pictures that tests read back.
// A text left empty and an orientation of 0 are left out.
struct ExifFields {
    QByteArray make;
    QByteArray dateTime;           // IFD0 DateTime
    QByteArray dateTimeOriginal;   // Exif IFD
    QByteArray dateTimeDigitized;  // Exif IFD
    int orientation = 0;
    QByteArray thumbnail;  // a JPEG in IFD1
    bool bigEndian = false;
};

// The APP1 payload: "Exif\0\0" and the TIFF structure.
QByteArray exifPayload(const ExifFields& fields);

// jpeg with the given markers (code, payload) inserted right after its start-of-image marker.
QByteArray withMarkers(const QByteArray& jpeg, const QList<std::pair<int, QByteArray>>& markers);

}  // namespace vm::test
