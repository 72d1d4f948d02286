#include "picture/pixel_buffer.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

namespace vm {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// The largest block the allocator will take from its heap rather than map on its own.
constexpr int kLargestHeapBlock = 32 << 20;
// Freed memory the allocator keeps at the top of its heap during a run, rather than give back,
// and otherwise: as much as it keeps by itself once its largest blocks have been freed.
constexpr int kKeptWhileReused = 1 << 30;
constexpr int kKeptOtherwise = 2 * kLargestHeapBlock;

// The one block kept for reuse, and how many PixelReuse ask for it. Pictures are let go on
// whichever thread drops them last, so all of it is under the lock.
struct Spare {
    std::mutex mutex;
    int users = 0;
    void* block = nullptr;
    std::size_t bytes = 0;
};

Spare& spare() {
    static Spare s;
    return s;
}

// The block of bytes a picture's pixels are put in: a spare one that is large enough, or a
// new one.
void* takeBlock(std::size_t bytes) {
    Spare& s = spare();
    {
        const std::lock_guard lock(s.mutex);
        if (s.block && s.bytes >= bytes) {
            void* block = s.block;
            s.block = nullptr;
            return block;
        }
    }
    void* block = std::aligned_alloc(kHugePage, bytes);
    // Only a hint: without transparent huge pages the memory is used as it is.
    if (block) ::madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

struct Block {
    void* pixels;
    std::size_t bytes;
};

void letGo(void* info) {
    auto* block = static_cast<Block*>(info);
    void* dropped = block->pixels;
    {
        Spare& s = spare();
        const std::lock_guard lock(s.mutex);
        if (s.users > 0) {
            // The larger of the two stays: the next picture of a run is most often as large.
            if (!s.block || s.bytes < block->bytes) {
                std::swap(dropped, s.block);
                s.bytes = block->bytes;
            }
        }
    }
    std::free(dropped);
    delete block;
}

}  // namespace

QImage allocateRgb32(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const std::size_t bytesPerLine = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(height);
    if (bytes < kHugePage) return QImage(width, height, QImage::Format_RGB32);
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* pixels = takeBlock(rounded);
    if (!pixels) return {};
    auto* block = new (std::nothrow) Block{pixels, rounded};
    if (!block) {
        std::free(pixels);
        return {};
    }
    QImage image(static_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(bytesPerLine), QImage::Format_RGB32,
                 letGo, block);
    // A picture Qt refuses never takes the buffer over.
    if (image.isNull()) letGo(block);
    return image;
}

PixelReuse::PixelReuse() {
    Spare& s = spare();
    const std::lock_guard lock(s.mutex);
    if (s.users++ > 0) return;
    // The allocator serves blocks up to its largest threshold from its heap, and keeps what is
    // freed there.
    ::mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    ::mallopt(M_TRIM_THRESHOLD, kKeptWhileReused);
}

PixelReuse::~PixelReuse() {
    void* kept = nullptr;
    {
        Spare& s = spare();
        const std::lock_guard lock(s.mutex);
        if (--s.users > 0) return;
        std::swap(kept, s.block);
        // Back to what it keeps otherwise, with what it kept given back.
        ::mallopt(M_TRIM_THRESHOLD, kKeptOtherwise);
    }
    std::free(kept);
    ::malloc_trim(0);
}

}  // namespace vm
