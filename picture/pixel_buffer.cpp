#include "picture/pixel_buffer.h"

#include <sys/mman.h>
#include <cstdlib>

namespace vm {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

void freePixels(void* pixels) {
    std::free(pixels);
}

}  // namespace

QImage allocateRgb32(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const std::size_t bytesPerLine = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(height);
    if (bytes < kHugePage) return QImage(width, height, QImage::Format_RGB32);

    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* pixels = std::aligned_alloc(kHugePage, rounded);
    if (!pixels) return {};
    // Only a hint: without transparent huge pages the memory is used as it is.
    ::madvise(pixels, rounded, MADV_HUGEPAGE);
    QImage image(static_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(bytesPerLine), QImage::Format_RGB32,
                 freePixels, pixels);
    // A picture Qt refuses never takes the buffer over.
    if (image.isNull()) std::free(pixels);
    return image;
}

}  // namespace vm
