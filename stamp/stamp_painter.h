#pragma once

#include "stamp/stamp_font.h"

#include <QPainter>
#include <QPoint>
#include <QString>

namespace vm {

// Draws the stamp text with the top-left corner of its text cell at topLeft: glyphs only, in
// the font's colour, on one line exactly as given (no tab or mnemonic processing). The preview
// label and every stamped output draw through here, so the two cannot differ.
void drawStampText(QPainter& painter, QPoint topLeft, const QString& text, const StampFont& font);

}  // namespace vm
