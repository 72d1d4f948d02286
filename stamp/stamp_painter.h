#pragma once

#include "core/session_state.h"
#include "stamp/stamp_font.h"
#include "stamp/stamp_look.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include <future>

namespace vm {

// Where a stamp text drawn with the top-left corner of its text cell at (0, 0) can touch: its
// cell and the ink of glyphs that reach past it (accents, tall letters of some faces, the slant
// of italics), with the backing's reach and the letters' smoothed edge around them. Sideways,
// where a face's metrics are less sure of a slanted or overhanging glyph, a text height more is
// taken. Empty for an empty text.
QRect stampReach(const QString& text, const QFont& font, StampBacking backing);

// A stamp drawn once on a transparent picture of its reach, to be laid over pictures. A large
// stamp, or one on a backing, takes a while to draw: drawn so, it is ready before the rows under
// it are decoded, and laying it over them as they come costs little.
struct StampLayer {
    QImage image;   // premultiplied ARGB; null for an empty text
    QPoint offset;  // of the image's top-left corner from the text cell's
};

// Whether stamps of this look are drawn through a layer: those whose height follows the
// picture or that have a backing. Stamps without such options are drawn straight on the
// picture, as they always have been, so that their outputs stay the same to the byte.
bool drawnAsLayer(const StampLook& look);

// The layer of text in font on backing; the last two drawn are kept and given again. Safe to
// call from several threads at once.
StampLayer drawStampLayer(const QString& text, const StampFont& font, StampBacking backing);
// The same, drawn on a thread of the program's pool while the rows under the stamp are decoded.
std::shared_future<StampLayer> drawStampLayerAside(const QString& text, const StampFont& font, StampBacking backing);

// Lays layer over what painter paints on, with the text cell's top-left corner at topLeft.
void layStamp(QPainter& painter, QPoint topLeft, const StampLayer& layer);

// Draws the stamp text with the top-left corner of its text cell at topLeft: glyphs only, in
// the font's colour, on one line exactly as given (no tab or mnemonic processing), over the
// look's backing, if any, in backingColor (stamp/stamp_look.h): an outline around each letter,
// a shadow falling right and down, or a box behind the line, reaching as far as backingReach
// says; through a layer where drawnAsLayer says so. The preview label draws through here, and
// every stamped output either through here or by laying the same layer (drawStampLayer), so the
// two cannot differ.
void drawStampText(QPainter& painter, QPoint topLeft, const QString& text, const StampFont& font,
                   const StampLook& look = {});

}  // namespace vm
