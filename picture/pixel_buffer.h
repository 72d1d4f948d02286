#pragma once

#include <QImage>

namespace vm {

// A Format_RGB32 picture whose pixels live in memory that the kernel may back with huge pages.
// A photograph fills 100 MB or more; touching it page by page costs as much as decoding it,
// so large pictures ask for 2 MiB pages. The pixels are not initialised. A null QImage when
// the memory cannot be had.
QImage allocateRgb32(int width, int height);

}  // namespace vm
