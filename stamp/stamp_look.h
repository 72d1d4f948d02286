#pragma once

#include "core/session_state.h"
#include "stamp/stamp_font.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QSize>

namespace vm {

// How the stamp is drawn beyond its font: the height of its digits and its backing.
struct StampLook {
    int heightPercent = 0;  // 0: the font's own size; else the digits' height, in % of the shorter side
    StampBacking backing = StampBacking::None;

    bool followsPicture() const { return heightPercent > 0; }
};

StampLook lookOf(const SessionState& session);

// The font the stamp is drawn in on a picture of this size: font itself, or, while the look's
// height is on, the same face, style and colour at the pixel size whose digits stand that
// percentage of the picture's shorter side high.
StampFont fontForPicture(const StampFont& font, const StampLook& look, QSize picture);

// The height of the digits drawn in font: from the top of the highest to the bottom of the
// lowest of them, in pixels.
double digitHeight(const QFont& font);

// Black behind light letters and white behind dark ones: whichever of the two stands out
// more from the letters' colour.
QColor backingColor(const QColor& letters);

// How wide the outline runs outside the letters and how far the shadow falls; both follow the
// letters' height.
int backingWidth(const QFont& font);

// How far the backing reaches beyond the text cell of letters in font.
QMargins backingReach(const QFont& font, StampBacking backing);

}  // namespace vm
