/*
 * Mirrors a stored picture at once but keeps any row-column swap pending, so region swaps just the
 * part it copies.
 */
#include "picture/decoded_picture.h"

#include "picture/orientation.h"
#include "picture/transpose.h"

namespace vm {

DecodedPicture DecodedPicture::fromStored(const QImage& stored, int orientation) {
    const OrientationSteps steps = orientationSteps(orientation);
    return DecodedPicture(stored.mirrored(steps.mirrorRows, steps.reverseRows), steps.swapAxes);
}

QImage DecodedPicture::region(QRect area) const {
    if (!axesSwapped_) return pixels_.copy(area);
    QImage part(area.size(), QImage::Format_RGB32);
    // An empty area or a failed allocation leaves no bits to write.
    if (part.isNull()) return part;
    // Upright rows are stored columns, and upright columns stored rows.
    const QRect stored(area.y(), area.x(), area.height(), area.width());
    // An area at (10, 20) sized 30x40 reads the stored rectangle at (20, 10) sized 40x30.
    transposeInto(pixels_, stored, part.bits(), part.bytesPerLine());
    return part;
}

}  // namespace vm
