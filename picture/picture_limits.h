#pragma once

#include <QtGlobal>

namespace vm {

// The largest picture the program opens: 2^28 pixels, 1 GiB once it is Format_RGB32. Every
// decoder refuses a larger one before it allocates anything.
//
// What one load may take besides the picture it gives:
// - BMP and icons: nothing of the picture's size; the file is read whole, and a file whose data
//   cannot fill the size it claims is refused before the picture is allocated.
// - Single-scan JPEG: a few rows.
// - Multi-scan (progressive) JPEG: every coefficient, two bytes a sample, which libjpeg keeps
//   until the last scan: 0.75 times the picture for 4:2:0 colour, 1.5 times for full-resolution
//   colour, 2 times for CMYK.
// A file under 1 MiB that is refused is refused within 50 ms.
inline constexpr qint64 kMaxPicturePixels = qint64{1} << 28;

}  // namespace vm
