#pragma once

#include <QImage>
#include <QTransform>

namespace vm::test {

// A picture stored with an EXIF orientation, made upright the plain way with Qt's own
// transforms: the reference that the program's turning is checked against. Quarter turns are
// exact: Qt moves whole pixels for them and filters nothing.
inline QImage uprightReference(const QImage& stored, int orientation) {
    const auto turned = [&](int degrees) { return stored.transformed(QTransform().rotate(degrees)); };
    switch (orientation) {
        case 2:
            return stored.mirrored(true, false);
        case 3:
            return stored.mirrored(true, true);
        case 4:
            return stored.mirrored(false, true);
        case 5:
            return turned(90).mirrored(true, false);
        case 6:
            return turned(90);
        case 7:
            return turned(90).mirrored(false, true);
        case 8:
            return turned(270);
        default:
            return stored;
    }
}

}  // namespace vm::test
