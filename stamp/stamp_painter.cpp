#include "stamp/stamp_painter.h"

#include "stamp/letter_outlines.h"
#include "stamp/stamp_look.h"

#include <QFontMetrics>
#include <QRect>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <mutex>
#include <new>

namespace vm {

namespace {

// A layer's letters are set from pictures of them drawn once and kept, as their rings are. A
// line underlined or struck out is drawn whole, with its lines.
void drawLayerLetters(QPainter& painter, QPointF baseline, const QString& text, const QFont& font,
                      const QColor& color) {
    if (font.underline() || font.strikeOut()) {
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(baseline, text);
    } else {
        drawKeptLetters(painter, baseline, text, font, color);
    }
}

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
            drawLayerLetters(painter, baseline + QPointF(width, width), text, font.font, color);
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

QPointF baselineOf(QPoint topLeft, const QFont& font) {
    return QPointF(topLeft.x(), topLeft.y() + QFontMetrics(font).ascent());
}

void drawStraight(QPainter& painter, QPoint topLeft, const QString& text, const StampFont& font) {
    painter.setFont(font.font);
    painter.setPen(font.color);
    painter.drawText(baselineOf(topLeft, font.font), text);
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

// A layer's picture is rounded up to these steps, so that the lines of one run, which differ in
// a digit or two, take pictures of one size, and one can be drawn on again for the next.
constexpr int kLayerWidthStep = 64;
constexpr int kLayerHeightStep = 16;

int roundedUp(int value, int step) {
    return (value + step - 1) / step * step;
}

// Draws into reuse where it has the size needed, else into a new picture.
StampLayer drawLayer(const QString& text, const StampFont& font, StampBacking backing, QImage reuse) {
    const QRect reach = stampReach(text, font.font, backing);
    if (reach.isEmpty()) return {};
    const QSize size(roundedUp(reach.width(), kLayerWidthStep), roundedUp(reach.height(), kLayerHeightStep));
    StampLayer layer{reuse.size() == size ? std::move(reuse) : QImage(size, QImage::Format_ARGB32_Premultiplied),
                     reach.topLeft()};
    if (layer.image.isNull()) throw std::bad_alloc();
    layer.image.fill(Qt::transparent);
    QPainter painter(&layer.image);
    const QPoint topLeft = -reach.topLeft();
    const QPointF baseline = baselineOf(topLeft, font.font);
    drawBacking(painter, topLeft, baseline, text, font, backing);
    drawLayerLetters(painter, baseline, text, font.font, font.color);
    return layer;
}

// The layers drawn last. The window repaints its stamp as it is dragged, and the pictures of a
// run may share their line: such a stamp is drawn once. Two are kept, as the window's stamp and
// the one of the picture a run is at may differ. A new layer is drawn on the memory of the
// older one where nothing holds that any more: fresh memory costs, on some machines, as much as
// drawing the layer.
class LayerStore {
public:
    StampLayer layer(const QString& text, const StampFont& font, StampBacking backing) {
        Key key{text, font.font.toString(), font.color.rgba(), backing};
        QImage reuse;
        size_t slot = 0;
        {
            const std::lock_guard lock(mutex_);
            for (const Kept& kept : kept_)
                if (kept.key == key) return kept.layer;
            slot = next_;
            next_ = (next_ + 1) % kept_.size();
            if (kept_[slot].layer.image.isDetached()) reuse = std::move(kept_[slot].layer.image);
            kept_[slot] = {};
        }
        StampLayer layer = drawLayer(text, font, backing, std::move(reuse));
        const std::lock_guard lock(mutex_);
        kept_[slot] = {std::move(key), layer};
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
    auto drawn = std::make_shared<std::promise<StampLayer>>();
    std::shared_future<StampLayer> layer = drawn->get_future().share();
    // A thread of the pool outlives the picture, and with it the glyphs its fonts have loaded:
    // the next picture's line, with another time in it, is drawn without loading them again.
    QThreadPool::globalInstance()->start([drawn, text, font, backing] {
        try {
            drawn->set_value(drawStampLayer(text, font, backing));
        } catch (...) {
            drawn->set_exception(std::current_exception());
        }
    });
    return layer;
}

void layStamp(QPainter& painter, QPoint topLeft, const StampLayer& layer) {
    if (!layer.image.isNull()) painter.drawImage(topLeft + layer.offset, layer.image);
}

void drawStampText(QPainter& painter, QPoint topLeft, const QString& text, const StampFont& font,
                   const StampLook& look) {
    if (drawnAsLayer(look))
        layStamp(painter, topLeft, drawStampLayer(text, font, look.backing));
    else
        drawStraight(painter, topLeft, text, font);
}

}  // namespace vm
