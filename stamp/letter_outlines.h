#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>

namespace vm {

// Draws a ring of the given width and colour around each letter of text, whose baseline starts
// at baseline: each letter's outline stroked with a pen twice as wide, bevelled at the corners.
// Stroking the outlines of large letters costs more than all the rest of stamping a picture,
// while a stamp's letters are few and the same on every picture of a run: each letter's ring is
// drawn once, kept, and set in place on every later stamp with the same font, width and
// colour. Safe to call from several threads at once.
void drawLetterOutlines(QPainter& painter, QPointF baseline, const QString& text, const QFont& font,
                        const QColor& color, int width);

// Draws the letters of text themselves in colour, set as their rings are: each letter filled
// once, kept, and set at whole pixels. Large letters are drawn from their outlines every time
// otherwise, which a run whose every picture has its own line pays for every picture.
void drawKeptLetters(QPainter& painter, QPointF baseline, const QString& text, const QFont& font, const QColor& color);

}  // namespace vm
