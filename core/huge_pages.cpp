/*
 * Narrows a memory range to its whole huge pages before advising the kernel.
 */
#include "core/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace vm {

void adviseHugePages(void* data, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHugePage - 1);
    // 2 MiB starting at address 1 MiB gives first = end = 2 MiB, so nothing is advised.
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace vm
