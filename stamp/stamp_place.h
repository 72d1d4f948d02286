#pragma once

#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QSize>

#include <optional>

namespace vm {

// Where the stamp's text cell stands on a picture: its top-left corner in the picture's own
// pixels.
struct StampPlace {
    int left = 0;
    int top = 0;
    // When set, every picture gets the stamp at this fraction of its own width instead of at
    // left, so that pictures of other widths get it at the same place.
    std::optional<double> leftRatio;
    // When set, this decides instead of the three above: how far across and down the room a
    // picture leaves the stamp it stands, from 0 (flush with the left or top edge) to 1 (flush
    // with the right or bottom edge). A stamp in a corner stays in that corner on pictures of
    // every size and shape, and never leaves them.
    std::optional<QPointF> roomFractions = std::nullopt;

    // The corner on a picture of this size, for a text cell of this size whose backing reaches
    // reach beyond it. A fraction of the width is rounded half to even and pulled back left so
    // that the stamp does not cross the picture's right edge. A stamp wider or taller than the
    // picture placed by the room starts at its left or top edge.
    QPoint on(QSize picture, QSize cell, QMargins reach = {}) const;
};

// The room fractions (see StampPlace) that put a text cell of this size, whose backing reaches
// reach beyond it, with its corner at corner on the picture; a corner beyond the room counts as
// its nearest end.
QPointF roomFractionsAt(QPoint corner, QSize picture, QSize cell, QMargins reach);

}  // namespace vm
