#pragma once

#include <QtGlobal>

namespace vm {

// The largest picture the program opens: 1 GiB once it is Format_RGB32. Every decoder refuses
// a larger one before it allocates anything.
inline constexpr qint64 kMaxPicturePixels = qint64{1} << 28;

}  // namespace vm
