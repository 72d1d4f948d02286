#include "stamp/stamp_painter.h"

#include "stamp/letter_outlines.h"
#include "stamp/stamp_look.h"

#include <QFontMetrics>
#include <QRect>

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

}  // namespace

void drawStampText(QPainter& painter, QPoint topLeft, const QString& text, const StampFont& font,
                   StampBacking backing) {
    painter.setFont(font.font);
    const QFontMetrics metrics(font.font);
    const QPointF baseline(topLeft.x(), topLeft.y() + metrics.ascent());
    drawBacking(painter, topLeft, baseline, text, font, backing);
    painter.setPen(font.color);
    painter.drawText(baseline, text);
}

}  // namespace vm
