#pragma once

#include "picture/canvas_rows.h"
#include "picture/upright_rows.h"
#include "stamp/preview.h"
#include "stamp/stamp_label.h"

#include <QImage>
#include <vector>

namespace vm {

// The picture as an export writes it: a white canvas of the preview's size, the picture drawn
// unscaled at its top-left corner, the stamp text burnt in at the label's place relative to
// the picture. Only the rows the text can touch are copied and drawn on; every other row is
// read straight from the preview's picture, so a large picture is never held twice.
class StampedCanvas {
public:
    StampedCanvas(const Preview& preview, const StampLabel& label);

    CanvasRows rows() const;

private:
    const unsigned char* row(int y) const;
    const unsigned char* baseRow(int y) const;  // the picture without the stamp

    int width_;
    int height_;
    bool hasPicture_;
    mutable UprightRows base_;  // shares the preview's pixels; never writes to them
    QImage strip_;              // rows stripTop_ .. stripTop_ + strip_.height() with the stamp
    int stripTop_ = 0;
    std::vector<unsigned char> whiteRow_;
};

}  // namespace vm
