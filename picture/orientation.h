#pragma once

#include <QImage>

namespace vm {

// The picture as it is meant to be seen, for an EXIF orientation of 1 to 8: 2 mirrors it
// left to right, 3 turns it half round, 4 mirrors it top to bottom, 5 swaps rows and columns,
// 6 turns it a quarter clockwise, 7 swaps rows and columns across the other diagonal, 8 turns
// it a quarter anticlockwise. Any other value leaves it as it is.
QImage uprightPicture(const QImage& stored, int orientation);

}  // namespace vm
