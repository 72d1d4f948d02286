#include "stamp/stamped_canvas.h"

#include "core/error.h"
#include "core/messages.h"
#include "stamp/stamp_look.h"
#include "stamp/stamp_painter.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace vm {

QRect stampArea(QSize picture, const QString& text, const QFont& font, QPoint place, StampBacking backing) {
    const QRect reach = stampReach(text, font, backing);
    if (reach.isEmpty()) return {};
    const auto clamped = [](long long v, int most) { return static_cast<int>(std::clamp<long long>(v, 0, most)); };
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
    stripTop_ = area.top();
    stripBottom_ = area.top() + area.height();
    if (stripBottom_ > stripTop_ && drawnAsLayer(look)) {
        layer_ = drawStampLayer(text_, font_, backing_);
        laid_.assign(static_cast<size_t>((stripBottom_ - stripTop_ + kBandRows - 1) / kBandRows), false);
    }
}

void StampedCanvas::allocateStrip() {
    strip_ = QImage(size_.width(), stripBottom_ - stripTop_, QImage::Format_RGB32);
    if (strip_.isNull()) throw Error(message::kOutOfMemory);
}

void StampedCanvas::copyRows(int first, int end) {
    const auto rowBytes = static_cast<size_t>(size_.width()) * 4;
    for (int y = first; y < end; ++y) std::memcpy(strip_.scanLine(y - stripTop_), pictureRow_(y), rowBytes);
}

void StampedCanvas::drawStrip() {
    allocateStrip();
    copyRows(stripTop_, stripBottom_);
    QPainter painter(&strip_);
    drawStampText(painter, QPoint(place_.x(), place_.y() - stripTop_), text_, font_, StampLook{0, backing_});
}

void StampedCanvas::layBand(int band) {
    if (strip_.isNull()) allocateStrip();
    const int first = stripTop_ + band * kBandRows;
    const int end = std::min(first + kBandRows, stripBottom_);
    copyRows(first, end);
    QPainter painter(&strip_);
    painter.setClipRect(QRect(0, first - stripTop_, size_.width(), end - first));
    layStamp(painter, QPoint(place_.x(), place_.y() - stripTop_), layer_);
    laid_[static_cast<size_t>(band)] = true;
}

const unsigned char* StampedCanvas::row(int y) {
    if (y < stripTop_ || y >= stripBottom_) return pictureRow_(y);
    if (!laid_.empty()) {
        const int band = (y - stripTop_) / kBandRows;
        if (!laid_[static_cast<size_t>(band)]) layBand(band);
    } else if (strip_.isNull()) {
        drawStrip();
    }
    return strip_.constScanLine(y - stripTop_);
}

CanvasRows StampedCanvas::rows() {
    return CanvasRows{size_.width(), size_.height(), [this](int y) { return row(y); }};
}

}  // namespace vm
