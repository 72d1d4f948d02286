#pragma once

#include <QImage>

namespace vm {

// A Format_RGB32 picture whose pixels live in memory that the kernel may back with huge pages.
// A photograph fills 100 MB or more; touching it page by page costs as much as decoding it,
// so large pictures ask for 2 MiB pages. The pixels are not initialised. A null QImage when
// the memory cannot be had.
QImage allocateRgb32(int width, int height);

// While one of these lives, the memory of the last large picture let go is kept for the next
// one that fits in it, instead of being given back to the kernel, and so is the memory libjpeg
// and the rest of the program free: a run that stamps one picture after another then has the
// kernel clear no fresh pages for each. That costs about a tenth of stamping a picture, and
// more than half of keeping its blocks, whose coefficients libjpeg holds in tens of megabytes.
// The memory kept goes back when the last of these ends.
class PixelReuse {
public:
    PixelReuse();
    ~PixelReuse();
    PixelReuse(const PixelReuse&) = delete;
    PixelReuse& operator=(const PixelReuse&) = delete;
};

}  // namespace vm
