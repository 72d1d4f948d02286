#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <utility>

namespace vm::test {

// The integer types of a TIFF field, by their codes. The standard stores the orientation as a
// Short; cameras write the others too.
enum class IntegerType : quint16 { Byte = 1, Short = 3, Long = 4, SByte = 6, SShort = 8, SLong = 9 };

// EXIF data written field by field, as a camera would, for pictures that tests read back.
// A text left empty and an orientation of 0 are left out.
struct ExifFields {
    QByteArray make;
    QByteArray dateTime;           // IFD0 DateTime
    QByteArray dateTimeOriginal;   // Exif IFD
    QByteArray dateTimeDigitized;  // Exif IFD
    qint64 orientation = 0;        // cut to the size of its type, as the type's bits
    IntegerType orientationType = IntegerType::Short;
    QByteArray thumbnail;  // a JPEG in IFD1
    bool bigEndian = false;
};

// The APP1 payload: "Exif\0\0" and the TIFF structure.
QByteArray exifPayload(const ExifFields& fields);

// jpeg with the given markers (code, payload) inserted right after its start-of-image marker.
QByteArray withMarkers(const QByteArray& jpeg, const QList<std::pair<int, QByteArray>>& markers);

}  // namespace vm::test
