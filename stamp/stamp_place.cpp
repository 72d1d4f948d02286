/*
 * Turns a stamp's placement rule into a pixel corner on one picture, and a corner back into
 * fractions of the free room. Both directions measure that room with the same helper, so a corner
 * taken from one picture lands in the matching spot on another. Fractions become pixels through a
 * single rounding that saturates at the int range.
 */
#include "stamp/stamp_place.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vm {

namespace {

int roundHalfToEven(double value) {
    // nearbyint follows the default rounding mode, which is to nearest with ties to even.
    const double rounded = std::nearbyint(value);
    // Negated so that NaN, for which the comparison is false, also returns here instead of
    // reaching the cast, where it would be undefined behaviour.
    if (!(rounded > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(rounded < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

// The room along one side of the picture: where the stamp's extent can start, counted from
// the picture's edge.
long long roomAlong(int pictureLength, int cellLength, int reachBefore, int reachAfter) {
    return static_cast<long long>(pictureLength) - cellLength - reachBefore - reachAfter;
}

int alongRoom(double fraction, int pictureLength, int cellLength, int reachBefore, int reachAfter) {
    const long long room = roomAlong(pictureLength, cellLength, reachBefore, reachAfter);
    if (room <= 0 || !std::isfinite(fraction)) return reachBefore;
    // For a picture 1000 wide, a cell of 200 and a reach of 10 on both sides, the room is 780 and
    // fraction 0.5 gives 10 + 390 = 400.
    return reachBefore + roundHalfToEven(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(room));
}

double fractionAlong(int corner, int pictureLength, int cellLength, int reachBefore, int reachAfter) {
    const long long room = roomAlong(pictureLength, cellLength, reachBefore, reachAfter);
    if (room <= 0) return 0.0;
    return std::clamp((static_cast<double>(corner) - reachBefore) / static_cast<double>(room), 0.0, 1.0);
}

}  // namespace

QPoint StampPlace::on(QSize picture, QSize cell, QMargins reach) const {
    if (roomFractions)
        return {alongRoom(roomFractions->x(), picture.width(), cell.width(), reach.left(), reach.right()),
                alongRoom(roomFractions->y(), picture.height(), cell.height(), reach.top(), reach.bottom())};
    if (!leftRatio) return {left, top};
    int x = roundHalfToEven(static_cast<double>(picture.width()) * *leftRatio);
    const long long right = static_cast<long long>(x) + cell.width() + reach.right();
    // The right edge wins even when the stamp is wider than the picture: width 100, cell 120 and
    // no reach give x = -20.
    if (right > picture.width()) x = picture.width() - cell.width() - reach.right();
    return {x, top};
}

QPointF roomFractionsAt(QPoint corner, QSize picture, QSize cell, QMargins reach) {
    return {fractionAlong(corner.x(), picture.width(), cell.width(), reach.left(), reach.right()),
            fractionAlong(corner.y(), picture.height(), cell.height(), reach.top(), reach.bottom())};
}

}  // namespace vm
