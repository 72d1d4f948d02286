#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace vm {

// A decoded picture as it stands upright. Its pixels are either the upright picture itself or,
// for a picture stored lying on its side, the upright picture with rows and columns swapped:
// turning a photograph of a hundred megabytes in one piece costs a good part of decoding it, so
// the swap is left to whoever reads the pixels, a few rows or the visible part at a time (see
// UprightRows and region).
class DecodedPicture {
public:
    DecodedPicture() = default;
    DecodedPicture(QImage pixels, bool axesSwapped) : pixels_(std::move(pixels)), axesSwapped_(axesSwapped) {}

    // The stored picture made upright as an EXIF orientation says (see picture/orientation.h).
    static DecodedPicture fromStored(const QImage& stored, int orientation);

    bool isNull() const { return pixels_.isNull(); }
    QSize size() const { return axesSwapped_ ? pixels_.size().transposed() : pixels_.size(); }
    int width() const { return size().width(); }
    int height() const { return size().height(); }

    const QImage& pixels() const { return pixels_; }
    bool axesSwapped() const { return axesSwapped_; }

    // A copy of the part of the upright picture inside area, which lies within the picture.
    QImage region(QRect area) const;

private:
    QImage pixels_;
    bool axesSwapped_ = false;
};

}  // namespace vm
