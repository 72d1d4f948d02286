/*
 * Hands out rows straight from the stored pixels, or from a band that is refilled when the row
 * asked for lies outside it, so reading in ascending order turns each band once.
 */
#include "picture/upright_rows.h"

#include "core/error.h"
#include "core/messages.h"
#include "picture/transpose.h"

#include <algorithm>

namespace vm {

UprightRows::UprightRows(DecodedPicture picture) : picture_(std::move(picture)) {
    if (!picture_.axesSwapped()) return;
    band_ = QImage(picture_.width(), kBandRows, QImage::Format_RGB32);
    if (band_.isNull()) throw Error(message::kOutOfMemory);
}

const unsigned char* UprightRows::row(int y) {
    const QImage& pixels = picture_.pixels();
    if (!picture_.axesSwapped()) return pixels.constScanLine(y);
    if (bandFirst_ < 0 || y < bandFirst_ || y >= bandFirst_ + kBandRows) {
        bandFirst_ = y - y % kBandRows;
        // With a height of 100, row 97 starts the band at 96 and count is 4, which keeps the
        // rectangle inside the stored columns.
        const int count = std::min(kBandRows, picture_.height() - bandFirst_);
        transposeInto(pixels, QRect(bandFirst_, 0, count, pixels.height()), band_.bits(), band_.bytesPerLine());
    }
    return band_.constScanLine(y - bandFirst_);
}

}  // namespace vm
