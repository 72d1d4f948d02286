#pragma once

#include "picture/decoded_picture.h"

#include <QImage>

namespace vm {

// The rows of a decoded picture as it stands upright, one at a time, for an encoder. Where the
// picture's rows and columns are swapped, a band of upright rows is turned at once: small
// enough to stay in the processor's cache while the encoder reads it, and tall enough that each
// stored row gives the band two whole cache lines.
class UprightRows {
public:
    explicit UprightRows(DecodedPicture picture);

    // Row y of the upright picture, 4 bytes a pixel as in QImage::Format_RGB32; valid until
    // the next call.
    const unsigned char* row(int y);

private:
    static constexpr int kBandRows = 32;

    DecodedPicture picture_;
    QImage band_;  // upright rows bandFirst_ onwards
    int bandFirst_ = -1;
};

}  // namespace vm
