#include "stamp/stamp_painter.h"

#include "stamp/letter_outlines.h"
#include "stamp/stamp_look.h"

#include <QFontMetrics>
#include <QRect>

#include <algorithm>
#include <array>
#include <mutex>
#include <new>

namespace vm {

namespace {

void drawBacking(QPainter& painter, QPoint topLeft, QPointF baseline, const QString& text, const StampFont& font,
                 StampBacking backing) {
    const QColor color = backingColor(font.color);
    const int width = backingWidth(font.font);
    switch (backing) {
        case StampBacking::None:
            return;
        case StampBacking::Outline:
            drawLetterOutlines(painter, baseline, text, font.font, color, width);
            return;
        case StampBacking::Shadow:
            painter.setPen(color);
            painter.drawText(baseline + QPointF(width, width), text);
            return;
        case StampBacking::Box: {
            // Trailing blanks print nothing, so the box ends with the last letter.
            const QFontMetrics metrics(font.font);
            QString printed = text;
            while (!printed.isEmpty() && printed.back().isSpace()) printed.chop(1);
            if (printed.isEmpty()) return;
            const QRect line(topLeft, QSize(metrics.horizontalAdvance(printed), metrics.height()));
            painter.fillRect(line.marginsAdded(backingReach(font.font, backing)), color);
            return;
        }
    }
}

void drawStraight(QPainter& painter, QPoint topLeft, const QString& text, const StampFont& font, StampBacking backing) {
    painter.setFont(font.font);
    const QFontMetrics metrics(font.font);
    const QPointF baseline(topLeft.x(), topLeft.y() + metrics.ascent());
    drawBacking(painter, topLeft, baseline, text, font, backing);
    painter.setPen(font.color);
    painter.drawText(baseline, text);
}

}  // namespace

QRect stampReach(const QString& text, const QFont& font, StampBacking backing) {
    if (text.isEmpty()) return {};
    const QFontMetrics metrics(font);
    // The cell reaches as far as the pen advances, which an underline follows.
    const QRect cell(0, 0, std::max(metrics.horizontalAdvance(text), 1), metrics.height());
    const QRect ink = metrics.boundingRect(text).translated(0, metrics.ascent()) | cell;
    // A smoothed edge may tint a pixel or two beyond the ink that the metrics give.
    constexpr int kEdge = 2;
    const int side = kEdge + metrics.height();
    return ink.marginsAdded(backingReach(font, backing) + QMargins(side, kEdge, side, kEdge));
}

bool drawnAsLayer(const StampLook& look) {
    return look.followsPicture() || look.backing != StampBacking::None;
}

namespace {

StampLayer drawLayer(const QString& text, const StampFont& font, StampBacking backing) {
    const QRect reach = stampReach(text, font.font, backing);
    if (reach.isEmpty()) return {};
    StampLayer layer{QImage(reach.size(), QImage::Format_ARGB32_Premultiplied), reach.topLeft()};
    if (layer.image.isNull()) throw std::bad_alloc();
    layer.image.fill(Qt::transparent);
    QPainter painter(&layer.image);
    drawStraight(painter, -reach.topLeft(), text, font, backing);
    return layer;
}

// The layers drawn last. The window repaints its stamp as it is dragged, and the pictures of a
// run most often share their line, font and size: such a stamp is drawn once. Two are kept, as
// the window's stamp and the one of the picture a run is at may differ.
class LayerStore {
public:
    StampLayer layer(const QString& text, const StampFont& font, StampBacking backing) {
        Key key{text, font.font.toString(), font.color.rgba(), backing};
        {
            const std::lock_guard lock(mutex_);
            for (const Kept& kept : kept_)
                if (kept.key == key) return kept.layer;
        }
        StampLayer layer = drawLayer(text, font, backing);
        const std::lock_guard lock(mutex_);
        kept_[next_] = {std::move(key), layer};
        next_ = (next_ + 1) % kept_.size();
        return layer;
    }

private:
    struct Key {
        QString text;
        QString font;
        QRgb color = 0;
        StampBacking backing = StampBacking::None;
        bool operator==(const Key&) const = default;
    };
    struct Kept {
        Key key;
        StampLayer layer;
    };

    std::mutex mutex_;
    std::array<Kept, 2> kept_;
    size_t next_ = 0;
};

}  // namespace

StampLayer drawStampLayer(const QString& text, const StampFont& font, StampBacking backing) {
    static LayerStore store;
    return store.layer(text, font, backing);
}

std::shared_future<StampLayer> drawStampLayerAside(const QString& text, const StampFont& font, StampBacking backing) {
    return std::async(std::launch::async, [text, font, backing] { return drawStampLayer(text, font, backing); })
        .share();
}

void layStamp(QPainter& painter, QPoint topLeft, const StampLayer& layer) {
    if (!layer.image.isNull()) painter.drawImage(topLeft + layer.offset, layer.image);
}

void drawStampText(QPainter& painter, QPoint topLeft, const QString& text, const StampFont& font,
                   const StampLook& look) {
    if (drawnAsLayer(look))
        layStamp(painter, topLeft, drawStampLayer(text, font, look.backing));
    else
        drawStraight(painter, topLeft, text, font, look.backing);
}

}  // namespace vm
