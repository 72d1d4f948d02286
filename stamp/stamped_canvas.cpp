#include "stamp/stamped_canvas.h"

#include "core/error.h"
#include "core/messages.h"
#include "stamp/stamp_painter.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace vm {

namespace {

// The picture always takes the preview's size; should they ever differ, draw the whole canvas
// the plain way.
DecodedPicture canvasPicture(const Preview& preview) {
    const DecodedPicture& picture = preview.picture();
    if (picture.isNull() || (picture.size() == preview.size() && picture.pixels().format() == QImage::Format_RGB32))
        return picture;
    QImage canvas(preview.width(), preview.height(), QImage::Format_RGB32);
    if (canvas.isNull()) throw Error(message::kOutOfMemory);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, picture.region(QRect(QPoint(0, 0), picture.size())));
    painter.end();
    return DecodedPicture(std::move(canvas), false);
}

}  // namespace

StampedCanvas::StampedCanvas(const Preview& preview, const StampLabel& label)
    : width_(preview.width()),
      height_(preview.height()),
      hasPicture_(!preview.picture().isNull()),
      base_(canvasPicture(preview)) {
    if (width_ <= 0 || height_ <= 0) throw Error(message::kNoPictureShown);
    whiteRow_.assign(static_cast<size_t>(width_) * 4, 0xFF);

    const QPoint textPos(label.labelLeft() - preview.origin().x(), label.labelTop() - preview.origin().y());
    const int textHeight = label.size().height();
    // Some glyphs reach past their cell (accents, italic overhang); give them a cell of room.
    const long long top = std::max<long long>(0, static_cast<long long>(textPos.y()) - textHeight);
    const long long bottom = std::min<long long>(height_, static_cast<long long>(textPos.y()) + 2LL * textHeight);
    if (top >= bottom || label.text().isEmpty()) return;

    stripTop_ = static_cast<int>(top);
    strip_ = QImage(width_, static_cast<int>(bottom - top), QImage::Format_RGB32);
    if (strip_.isNull()) throw Error(message::kOutOfMemory);
    for (int y = 0; y < strip_.height(); ++y) std::memcpy(strip_.scanLine(y), baseRow(stripTop_ + y), whiteRow_.size());
    QPainter painter(&strip_);
    drawStampText(painter, QPoint(textPos.x(), textPos.y() - stripTop_), label.text(), label.font());
}

const unsigned char* StampedCanvas::baseRow(int y) const {
    return hasPicture_ ? base_.row(y) : whiteRow_.data();
}

const unsigned char* StampedCanvas::row(int y) const {
    if (!strip_.isNull() && y >= stripTop_ && y < stripTop_ + strip_.height())
        return strip_.constScanLine(y - stripTop_);
    return baseRow(y);
}

CanvasRows StampedCanvas::rows() const {
    return CanvasRows{width_, height_, [this](int y) { return row(y); }};
}

}  // namespace vm
