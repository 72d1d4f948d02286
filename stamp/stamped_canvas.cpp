/*
 * Serves a picture's rows one at a time with the stamp burnt in. The constructor fixes the span of
 * rows the stamp can touch; rows outside it pass straight through, and rows inside come from a
 * strip holding copied picture rows with the stamp drawn over them. That strip is either the whole
 * span, drawn once, or a band that is refilled as the requested rows move on.
 */
#include "stamp/stamped_canvas.h"

#include "core/error.h"
#include "core/messages.h"
#include "stamp/stamp_look.h"
#include "stamp/stamp_painter.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <future>

namespace vm {

QRect stampArea(QSize picture, const QString& text, const QFont& font, QPoint place, StampBacking backing) {
    const QRect reach = stampReach(text, font, backing);
    if (reach.isEmpty()) return {};
    const auto clamped = [](long long v, int most) { return static_cast<int>(std::clamp<long long>(v, 0, most)); };
    // Added as long long, so a place far off the picture is clamped to its edge instead of
    // overflowing.
    const int top = clamped(static_cast<long long>(place.y()) + reach.top(), picture.height());
    const int bottom = clamped(static_cast<long long>(place.y()) + reach.top() + reach.height(), picture.height());
    const int left = clamped(static_cast<long long>(place.x()) + reach.left(), picture.width());
    const int right = clamped(static_cast<long long>(place.x()) + reach.left() + reach.width(), picture.width());
    if (top >= bottom || left >= right) return {};
    return QRect(left, top, right - left, bottom - top);
}

StampedCanvas::StampedCanvas(QSize size, std::function<const unsigned char*(int y)> pictureRow, QString text,
                             StampFont font, QPoint place, const StampLook& look)
    : size_(size),
      pictureRow_(std::move(pictureRow)),
      text_(std::move(text)),
      font_(std::move(font)),
      place_(place),
      backing_(look.backing) {
    const QRect area = stampArea(size_, text_, font_.font, place_, backing_);
    // An empty area has top and height 0, so both bounds are equal and row() passes all rows
    // through.
    stripTop_ = area.top();
    stripBottom_ = area.top() + area.height();
    // The layer is drawn while the rows above the stamp are encoded.
    if (stripBottom_ > stripTop_ && drawnAsLayer(look)) layer_ = drawStampLayerAside(text_, font_, backing_);
}

void StampedCanvas::copyRows(int first, int end) {
    // A band of the same height is copied into the same memory.
    if (strip_.height() != end - first) {
        // The old strip is released before the new one is allocated, so the two are not held in
        // memory together.
        strip_ = QImage();
        strip_ = QImage(size_.width(), end - first, QImage::Format_RGB32);
        if (strip_.isNull()) throw Error(message::kOutOfMemory);
    }
    const auto rowBytes = static_cast<size_t>(size_.width()) * 4;
    for (int y = first; y < end; ++y) std::memcpy(strip_.scanLine(y - first), pictureRow_(y), rowBytes);
    stripFirst_ = first;
}

const unsigned char* StampedCanvas::row(int y) {
    if (y < stripTop_ || y >= stripBottom_) return pictureRow_(y);
    if (!layer_.valid()) {
        if (strip_.isNull()) {
            copyRows(stripTop_, stripBottom_);
            QPainter painter(&strip_);
            drawStampText(painter, QPoint(place_.x(), place_.y() - stripTop_), text_, font_, StampLook{});
        }
    } else if (strip_.isNull() || y < stripFirst_ || y >= stripFirst_ + strip_.height()) {
        // The band is laid anew wherever the rows asked for leave it, so the rows may come in
        // either direction.
        const int first = stripTop_ + (y - stripTop_) / kBandRows * kBandRows;
        copyRows(first, std::min(first + kBandRows, stripBottom_));
        QPainter painter(&strip_);
        // get() waits here if the layer is not finished yet; the future is shared, so later bands
        // can call it again.
        layStamp(painter, QPoint(place_.x(), place_.y() - first), layer_.get());
    }
    return strip_.constScanLine(y - stripFirst_);
}

// The returned rows call back into this canvas through a captured this, so the canvas must outlive
// them and stay where it is.
CanvasRows StampedCanvas::rows() {
    return CanvasRows{size_.width(), size_.height(), [this](int y) { return row(y); }};
}

}  // namespace vm
