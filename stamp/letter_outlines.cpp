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
#include <vector>

namespace vm {

namespace {

// One letter's ring, and where its picture's corner stands against the letter's origin.
struct Ring {
    QImage picture;
    QPoint offset;
};

// The rings drawn so far. A run stamps one font at one size, so the rings of a few fonts are
// kept at most: beyond a few megabytes of them the store starts again, as letters drawn to a
// share of a large picture take a megabyte each.
class RingStore {
public:
    // The letter's ring of this width, or with no width the letter itself, filled. Null for a
    // glyph without an outline: a blank, or a letter of a face drawn in bitmaps.
    Ring ring(const QRawFont& font, quint32 glyph, const QColor& color, int width) {
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                                .arg(font.familyName(), font.styleName())
                                .arg(font.weight())
                                .arg(static_cast<int>(font.style()))
                                .arg(font.pixelSize())
                                .arg(color.rgba())
                                .arg(width)
                                .arg(glyph);
        {
            const std::lock_guard lock(mutex_);
            if (const auto found = rings_.constFind(key); found != rings_.cend()) return *found;
        }
        // Drawn outside the lock, so that the window's stamp need not wait for a run's letters.
        Ring ring = drawRing(font.pathForGlyph(glyph), color, width);
        const std::lock_guard lock(mutex_);
        const qsizetype bytes = ring.picture.sizeInBytes();
        if (bytes_ + bytes > kMostBytes) {
            rings_.clear();
            bytes_ = 0;
        }
        if (!rings_.contains(key)) bytes_ += bytes;
        rings_.insert(key, ring);
        return ring;
    }

private:
    static constexpr qsizetype kMostBytes = qsizetype{32} << 20;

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
    qsizetype bytes_ = 0;  // of the rings' pictures
};

RingStore& ringStore() {
    static RingStore store;
    return store;
}

}  // namespace

namespace {

// Sets each letter's ring of width, or with no width the letter itself, at its place on the line
// whose baseline starts at baseline. Without a width, false, with nothing set, when a letter has
// ink but no outline to fill.
bool setLetters(QPainter& painter, QPointF baseline, const QString& text, const QFont& font, const QColor& color,
                int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) return true;
    layout.endLayout();
    // The runs' positions stand on the line's baseline, below its top.
    const QPointF origin = baseline - QPointF(0, line.position().y() + line.ascent());
    struct Placed {
        Ring ring;
        QPoint at;
    };
    std::vector<Placed> placed;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            Ring ring = ringStore().ring(run.rawFont(), glyphs[i], color, width);
            if (ring.picture.isNull()) {
                if (width == 0 && !run.rawFont().boundingRect(glyphs[i]).isEmpty()) return false;
                continue;
            }
            // Whole pixels, so that the same ring is set the same way wherever it stands.
            const QPointF at = origin + positions[i];
            placed.push_back({std::move(ring),
                              QPoint(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())))});
        }
    }
    for (const Placed& p : placed) painter.drawImage(p.at + p.ring.offset, p.ring.picture);
    return true;
}

}  // namespace

void drawLetterOutlines(QPainter& painter, QPointF baseline, const QString& text, const QFont& font,
                        const QColor& color, int width) {
    setLetters(painter, baseline, text, font, color, std::max(width, 1));
}

void drawKeptLetters(QPainter& painter, QPointF baseline, const QString& text, const QFont& font, const QColor& color) {
    if (setLetters(painter, baseline, text, font, color, 0)) return;
    // A face drawn in bitmaps, or a coloured sign, is drawn as text.
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(baseline, text);
}

}  // namespace vm
