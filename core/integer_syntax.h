#pragma once

#include <QStringView>
#include <optional>

namespace vm {

// Reads a whole number the way settings and the quality setting are written by hand:
// leading blanks, an optional sign, then decimal digits or hexadecimal digits after
// "$", "x" or "0x". Anything else, or a value outside 32 bits, gives nothing.
std::optional<int> parseInteger(QStringView text);

}  // namespace vm
