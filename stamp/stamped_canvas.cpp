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

QRect stampArea(QSize picture, const QString& text, const QFont& font, QPoint place, StampBacking backing) {
    if (text.isEmpty()) return {};
    const QFontMetrics metrics(font);
    // The cell reaches as far as the pen advances, which an underline follows.
    const QRect cell(0, 0, std::max(metrics.horizontalAdvance(text), 1), metrics.height());
    const QRect ink = metrics.boundingRect(text).translated(0, metrics.ascent()) | cell;
    const QMargins reach = backingReach(font, backing);
    // A smoothed edge may tint a pixel or two beyond the ink that the metrics give; sideways,
    // where a face's metrics are less sure of a slanted or overhanging glyph, a text height
    // more is taken, since what is drawn past the part would be lost.
    constexpr int kEdge = 2;
    const int side = kEdge + metrics.height();
    const auto clamped = [](long long v, int most) { return static_cast<int>(std::clamp<long long>(v, 0, most)); };
    const int top = clamped(static_cast<long long>(place.y()) + ink.top() - reach.top() - kEdge, picture.height());
    const int bottom = clamped(static_cast<long long>(place.y()) + ink.top() + ink.height() + reach.bottom() + kEdge,
                               picture.height());
    const int left = clamped(static_cast<long long>(place.x()) + ink.left() - reach.left() - side, picture.width());
    const int right =
        clamped(static_cast<long long>(place.x()) + ink.left() + ink.width() + reach.right() + side, picture.width());
    if (top >= bottom || left >= right) return {};
    return QRect(left, top, right - left, bottom - top);
}

StampedCanvas::StampedCanvas(QSize size, std::function<const unsigned char*(int y)> pictureRow, QString text,
                             StampFont font, QPoint place, StampBacking backing)
    : size_(size),
      pictureRow_(std::move(pictureRow)),
      text_(std::move(text)),
      font_(std::move(font)),
      place_(place),
      backing_(backing) {
    const QRect area = stampArea(size_, text_, font_.font, place_, backing_);
    stripTop_ = area.top();
    stripBottom_ = area.top() + area.height();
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
