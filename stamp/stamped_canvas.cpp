#include "stamp/stamped_canvas.h"

#include "core/error.h"
#include "core/messages.h"
#include "stamp/stamp_look.h"
#include "stamp/stamp_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace vm {

StampRows stampRows(int pictureHeight, const QString& text, const QFont& font, QPoint place, StampBacking backing) {
    if (text.isEmpty()) return {};
    const QFontMetrics metrics(font);
    const QRect cell(0, 0, 1, metrics.height());
    const QRect ink = metrics.boundingRect(text).translated(0, metrics.ascent()) | cell;
    const QMargins reach = backingReach(font, backing);
    // A smoothed edge may tint a pixel or two beyond the ink that the metrics give.
    constexpr int kEdge = 2;
    const long long top = std::max<long long>(0, static_cast<long long>(place.y()) + ink.top() - reach.top() - kEdge);
    const long long bottom = std::min<long long>(
        pictureHeight, static_cast<long long>(place.y()) + ink.top() + ink.height() + reach.bottom() + kEdge);
    if (top >= bottom) return {};
    return {static_cast<int>(top), static_cast<int>(bottom)};
}

StampedCanvas::StampedCanvas(QSize size, std::function<const unsigned char*(int y)> pictureRow, QString text,
                             StampFont font, QPoint place, StampBacking backing)
    : size_(size),
      pictureRow_(std::move(pictureRow)),
      text_(std::move(text)),
      font_(std::move(font)),
      place_(place),
      backing_(backing) {
    const StampRows rows = stampRows(size_.height(), text_, font_.font, place_, backing_);
    stripTop_ = rows.top;
    stripBottom_ = rows.bottom;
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
