#pragma once

// Pictures the stamping tests start from, and what they look for in what was written.

#include "picture/jpeg_codec.h"
#include "tests/picture/codec_test_pictures.h"

#include <QByteArray>
#include <QImage>
#include <QRect>

namespace vm::test {

// A photograph-like picture: smooth colours that every row and column changes.
inline QImage photo(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x ^ y) % 256));
    return image;
}

inline QByteArray encoded(const QImage& image, int quality = 92) {
    return encodeJpeg(rowsOf(image), quality);
}

// The pixels darker than a grey level, as a bounding box.
inline QRect darkArea(const QImage& image, int below = 128) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < below) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace vm::test
