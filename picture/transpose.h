#pragma once

#include <QImage>
#include <QRect>

namespace vm {

// Copies the pixels of from, a rectangle inside the Format_RGB32 picture source, with rows and
// columns swapped: row j of out holds column from.x() + j of the rectangle, top to bottom.
// out has from.width() rows of from.height() pixels, bytesPerLine bytes apart.
void transposeInto(const QImage& source, QRect from, unsigned char* out, qsizetype bytesPerLine);

}  // namespace vm
