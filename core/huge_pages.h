#pragma once

#include <cstddef>

namespace vm {

// The size of the pages the kernel may back large memory with.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Asks the kernel to back the whole 2 MiB pages within bytes at data with huge pages when they
// are first touched. Fresh memory touched page by page costs, on some machines, as much as
// reading a photograph's file or decoding it; a huge page costs a fraction of its 512 small
// ones. Only a hint: without transparent huge pages the memory is used as it is.
void adviseHugePages(void* data, std::size_t bytes);

}  // namespace vm
