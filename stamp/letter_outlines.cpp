#include "stamp/letter_outlines.h"

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace vm {

namespace {

// One letter's ring, and where its picture's corner stands against the letter's origin.
struct Ring {
    QImage picture;
    QPoint offset;
};

// The rings drawn so far. A run stamps one font at one size, so the rings of a few fonts are
// kept at most: beyond that the store starts again.
class RingStore {
public:
    // The letter's ring of this width, or with no width the letter itself, filled.
    Ring ring(const QRawFont& font, quint32 glyph, const QColor& color, int width) {
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                .arg(font.familyName(), font.styleName())
                                .arg(font.pixelSize())
                                .arg(color.rgba())
                                .arg(width)
                                .arg(glyph);
        const std::lock_guard lock(mutex_);
        if (const auto found = rings_.constFind(key); found != rings_.cend()) return *found;
        if (rings_.size() >= kMostRings) rings_.clear();
        return *rings_.insert(key, drawRing(font.pathForGlyph(glyph), color, width));
    }

private:
    static constexpr qsizetype kMostRings = 512;

    static Ring drawRing(const QPainterPath& letter, const QColor& color, int width) {
        if (letter.isEmpty()) return {};
        // Half the pen lies under the letter drawn over it; the other half rings it, with a
        // pixel more for the smoothed edge.
        const QRect area = letter.boundingRect().toAlignedRect().adjusted(-width - 1, -width - 1, width + 1, width + 1);
        Ring ring{QImage(area.size(), QImage::Format_ARGB32_Premultiplied), area.topLeft()};
        if (ring.picture.isNull()) return {};
        ring.picture.fill(Qt::transparent);
        QPainter painter(&ring.picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-area.topLeft());
        if (width > 0)
            painter.strokePath(letter, QPen(color, 2.0 * width, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        else
            painter.fillPath(letter, color);
        return ring;
    }

    std::mutex mutex_;
    QHash<QString, Ring> rings_;
};

RingStore& ringStore() {
    static RingStore store;
    return store;
}

}  // namespace

namespace {

// Sets each letter's ring of width, or with no width the letter itself, at its place on the line
// whose baseline starts at baseline.
void setLetters(QPainter& painter, QPointF baseline, const QString& text, const QFont& font, const QColor& color,
                int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) return;
    layout.endLayout();
    // The runs' positions stand on the line's baseline, below its top.
    const QPointF origin = baseline - QPointF(0, line.position().y() + line.ascent());
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const Ring ring = ringStore().ring(run.rawFont(), glyphs[i], color, width);
            if (ring.picture.isNull()) continue;
            // Whole pixels, so that the same ring is set the same way wherever it stands.
            const QPointF at = origin + positions[i];
            painter.drawImage(
                QPoint(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y()))) + ring.offset,
                ring.picture);
        }
    }
}

}  // namespace

void drawLetterOutlines(QPainter& painter, QPointF baseline, const QString& text, const QFont& font,
                        const QColor& color, int width) {
    setLetters(painter, baseline, text, font, color, std::max(width, 1));
}

void drawKeptLetters(QPainter& painter, QPointF baseline, const QString& text, const QFont& font, const QColor& color) {
    setLetters(painter, baseline, text, font, color, 0);
}

}  // namespace vm
