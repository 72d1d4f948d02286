/*
 * Makes a stored picture upright by whole-image mirrors and quarter turns; 5 to 8 come out with
 * width and height exchanged.
 */
#include "picture/orientation.h"

#include <QTransform>

namespace vm {

namespace {

// Quarter turns are exact: Qt moves whole pixels for them and filters nothing.
QImage turned(const QImage& picture, int degrees) {
    return picture.transformed(QTransform().rotate(degrees));
}

}  // namespace

QImage uprightPicture(const QImage& stored, int orientation) {
    switch (orientation) {
        case 2:
            return stored.mirrored(true, false);
        case 3:
            return stored.mirrored(true, true);
        case 4:
            return stored.mirrored(false, true);
        case 5:
            // The clockwise turn takes pixel (x, y) to (height - 1 - y, x), and the mirror then
            // makes that (y, x).
            return turned(stored, 90).mirrored(true, false);
        case 6:
            return turned(stored, 90);
        case 7:
            return turned(stored, 90).mirrored(false, true);
        case 8:
            return turned(stored, 270);
        default:
            return stored;
    }
}

}  // namespace vm
