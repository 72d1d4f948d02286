#include "stamp/stamp_painter.h"

#include "stamp/letter_outlines.h"
#include "stamp/stamp_look.h"

#include <QFontMetrics>
#include <QRect>

#include <algorithm>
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

StampLayer drawStampLayer(const QString& text, const StampFont& font, StampBacking backing) {
    const QRect reach = stampReach(text, font.font, backing);
    if (reach.isEmpty()) return {};
    StampLayer layer{QImage(reach.size(), QImage::Format_ARGB32_Premultiplied), reach.topLeft()};
    if (layer.image.isNull()) throw std::bad_alloc();
    layer.image.fill(Qt::transparent);
    QPainter painter(&layer.image);
    drawStraight(painter, -reach.topLeft(), text, font, backing);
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
        drawStraight(painter, topLeft, text, font, look.backing);
}

}  // namespace vm
