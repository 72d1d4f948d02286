#include "stamp/placement.h"

#include <cmath>
#include <limits>

namespace vm {

namespace {

int roundHalfToEven(double value) {
    // nearbyint follows the default rounding mode, which is to nearest with ties to even.
    const double rounded = std::nearbyint(value);
    if (!(rounded > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(rounded < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

}  // namespace

void StampPlacement::moveLabelTo(QPoint pos) {
    label_.setLabelLeft(preview_.origin().x() + pos.x());
    label_.setLabelTop(preview_.origin().y() + pos.y());
}

void StampPlacement::takeLeftRatioFromLabel() {
    if (preview_.width() > 0)
        leftRatio_ = static_cast<double>(label_.labelLeft() - preview_.origin().x()) / preview_.width();
}

void StampPlacement::beginDrag(Qt::MouseButton button) {
    dragging_ = button == Qt::LeftButton;
}

void StampPlacement::dragTo(QPoint pos) {
    if (!dragging_) return;
    moveLabelTo(pos);
    // The fraction is of the picture, whatever part of it is scrolled into view: measured from
    // the visible area, a stamp dragged on a scrolled preview would land further right on the
    // next picture, even past its edge.
    leftRatio_ = static_cast<double>(pos.x()) / preview_.width();
}

void StampPlacement::endDrag(QPoint pos) {
    dragging_ = false;
    moveLabelTo(pos);
}

void StampPlacement::applyLeftRatio() {
    const int pictureWidth = preview_.width();
    int left = roundHalfToEven(static_cast<double>(pictureWidth) * leftRatio_);
    const int labelWidth = label_.width();
    if (static_cast<long long>(left) + labelWidth > pictureWidth) left = pictureWidth - labelWidth;
    label_.setLabelLeft(preview_.origin().x() + left);
}

}  // namespace vm
