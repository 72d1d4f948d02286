#pragma once

#include <QImage>

namespace vm {

// Returns the picture as QImage::Format_RGB32 with its transparency drawn over white, the
// colour an exported picture is drawn on. Alpha is taken as straight (not premultiplied):
// each channel becomes (c * a + 255 * (255 - a)) / 255, rounded. A picture without an alpha
// channel is only converted. Returns a null picture when memory runs out.
QImage flattenOnWhite(QImage image);

}  // namespace vm
