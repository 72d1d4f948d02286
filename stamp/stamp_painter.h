#pragma once

#include "core/session_state.h"
#include "stamp/stamp_font.h"

#include <QPainter>
#include <QPoint>
#include <QString>

namespace vm {

// Draws the stamp text with the top-left corner of its text cell at topLeft: glyphs only, in
// the font's colour, on one line exactly as given (no tab or mnemonic processing), over the
// backing, if any, in backingColor (stamp/stamp_look.h): an outline around each letter, a
// shadow falling right and down, or a box behind the line, reaching as far as backingReach
// says. The preview label and every stamped output draw through here, so the two cannot differ.
void drawStampText(QPainter& painter, QPoint topLeft, const QString& text, const StampFont& font,
                   StampBacking backing = StampBacking::None);

}  // namespace vm
