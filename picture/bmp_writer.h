#pragma once

#include "picture/canvas_rows.h"

#include <QByteArray>

namespace vm {

// A BMP of 32 bits per pixel: the 14-byte file header, the 40-byte information header
// (positive height, one plane, no compression, no colour table), then the rows bottom-up.
QByteArray encodeBmp(const CanvasRows& rows);

}  // namespace vm
