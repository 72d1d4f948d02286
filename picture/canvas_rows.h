#pragma once

#include <functional>

namespace vm {

// A picture handed to an encoder one row at a time, top row first. Each row holds width
// pixels of 4 bytes in the order B, G, R, X (QImage::Format_RGB32 in memory); the pointer
// stays valid until the next call.
struct CanvasRows {
    int width = 0;
    int height = 0;
    std::function<const unsigned char*(int y)> row;
};

}  // namespace vm
