#pragma once

#include "core/session_state.h"
#include "picture/canvas_rows.h"
#include "stamp/stamp_font.h"
#include "stamp/stamp_look.h"
#include "stamp/stamp_painter.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <future>

namespace vm {

// The part of a picture of this size that a stamp text at place can touch (see stampReach).
// The fewer its rows, the sooner the encoder may go on past a stamp near the bottom while the
// decoder is still at work; the fewer its columns, the less of a picture whose blocks are kept
// is decoded. Empty for an empty text or one off the picture.
QRect stampArea(QSize picture, const QString& text, const QFont& font, QPoint place, StampBacking backing);

// A picture as an output holds it: its own rows with the stamp text and its backing burnt in,
// the text cell's top-left corner at place. Only the rows the text can touch are copied and
// drawn on, once the encoder comes to them; every other row is handed on as the picture gives
// it, so a large picture is never held twice and can still be decoding while its first rows are
// encoded. A stamp drawn through a layer (see drawnAsLayer) is drawn at the start and laid over
// its rows a band at a time as they come: a stamp near the bottom then costs the end of a
// picture's decode hardly more than no stamp.
class StampedCanvas {
public:
    // pictureRow gives the picture's rows, each valid until the next call, and is asked for
    // them in the order the canvas's rows are.
    StampedCanvas(QSize size, std::function<const unsigned char*(int y)> pictureRow, QString text, StampFont font,
                  QPoint place, const StampLook& look = {});

    // Rows to be asked for in order: top to bottom, as the JPEG encoder does, or bottom up, as
    // the bitmap writer does.
    CanvasRows rows();

private:
    static constexpr int kBandRows = 16;

    const unsigned char* row(int y);
    // Copies the picture's rows first .. end - 1 into strip_.
    void copyRows(int first, int end);

    QSize size_;
    std::function<const unsigned char*(int y)> pictureRow_;
    QString text_;
    StampFont font_;
    QPoint place_;
    StampBacking backing_;
    int stripTop_ = 0;
    int stripBottom_ = 0;                   // no strip when it equals stripTop_
    std::shared_future<StampLayer> layer_;  // none when the stamp is drawn straight on the rows
    // The rows drawn on, from stripFirst_: all of the stamp's rows when it is drawn straight on
    // them, else the band of kBandRows rows the layer was last laid over.
    QImage strip_;
    int stripFirst_ = 0;
};

}  // namespace vm
