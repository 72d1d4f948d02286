#pragma once

// What every picture a decoder returns must be, whatever bytes it was given.

#include "fuzz/check_failure.h"
#include "picture/picture_limits.h"

#include <QImage>

namespace vm::fuzz {

// The allocator fills fresh memory with 0xBE, so a pixel that the decoder never wrote shows as
// alpha 0xBE below instead of passing unseen.
inline void checkPicture(const QImage& image) {
    if (image.isNull()) fail("null picture returned");
    if (image.format() != QImage::Format_RGB32) fail("not Format_RGB32");
    if (qint64{image.width()} * image.height() > kMaxPicturePixels) fail("larger than the pixel cap");
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0xFF) fail("a pixel is not opaque (never written?)");
        }
    }
}

}  // namespace vm::fuzz

extern "C" const char* __asan_default_options() {
    return "max_malloc_fill_size=2147483647:malloc_fill_byte=190";
}
