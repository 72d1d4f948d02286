#include "stamp/stamp_painter.h"

#include <QFontMetrics>

namespace vm {

void drawStampText(QPainter& painter, QPoint topLeft, const QString& text, const StampFont& font) {
    painter.setFont(font.font);
    painter.setPen(font.color);
    const QFontMetrics metrics(font.font);
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

}  // namespace vm
