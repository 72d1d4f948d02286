/*
 * Brings a picture to straight 32-bit pixels, blends those not opaque with white in place, then
 * relabels the result as having no alpha.
 */
#include "picture/flatten_on_white.h"

namespace vm {
namespace {

int blendOnWhite(int channel, int alpha) {
    // Adding 127 rounds to nearest: channel 50 at alpha 100 gives 44652 / 255 = 175, not 174.
    return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
}

}  // namespace

QImage flattenOnWhite(QImage image) {
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
    // Assigned, not copied, so that the pixels below are changed in place without a detach.
    if (image.format() != QImage::Format_ARGB32) image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return image;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a == 255) continue;
            line[x] = qRgb(blendOnWhite(qRed(p), a), blendOnWhite(qGreen(p), a), blendOnWhite(qBlue(p), a));
        }
    }
    // Every alpha is 255 by now, as this format expects.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

}  // namespace vm
