#include "stamp/stamped_canvas.h"

#include "core/error.h"
#include "core/messages.h"
#include "stamp/stamp_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace vm {

StampedCanvas::StampedCanvas(QSize size, std::function<const unsigned char*(int y)> pictureRow, QString text,
                             StampFont font, QPoint place, StampBacking backing)
    : size_(size),
      pictureRow_(std::move(pictureRow)),
      text_(std::move(text)),
      font_(std::move(font)),
      place_(place),
      backing_(backing) {
    if (text_.isEmpty()) return;
    const int textHeight = QFontMetrics(font_.font).height();
    // Some glyphs reach past their cell (accents, italic overhang); give them a cell of room,
    // which holds any backing too: that reaches a fraction of the letters' height.
    const long long top = std::max<long long>(0, static_cast<long long>(place_.y()) - textHeight);
    const long long bottom = std::min<long long>(size_.height(), static_cast<long long>(place_.y()) + 2LL * textHeight);
    if (top >= bottom) return;
    stripTop_ = static_cast<int>(top);
    stripBottom_ = static_cast<int>(bottom);
}

void StampedCanvas::drawStrip() {
    strip_ = QImage(size_.width(), stripBottom_ - stripTop_, QImage::Format_RGB32);
    if (strip_.isNull()) throw Error(message::kOutOfMemory);
    const auto rowBytes = static_cast<size_t>(size_.width()) * 4;
    for (int y = stripTop_; y < stripBottom_; ++y)
        std::memcpy(strip_.scanLine(y - stripTop_), pictureRow_(y), rowBytes);
    QPainter painter(&strip_);
    drawStampText(painter, QPoint(place_.x(), place_.y() - stripTop_), text_, font_, backing_);
}

const unsigned char* StampedCanvas::row(int y) {
    if (y < stripTop_ || y >= stripBottom_) return pictureRow_(y);
    if (strip_.isNull()) drawStrip();
    return strip_.constScanLine(y - stripTop_);
}

CanvasRows StampedCanvas::rows() {
    return CanvasRows{size_.width(), size_.height(), [this](int y) { return row(y); }};
}

}  // namespace vm
