#include "stamp/placement.h"

namespace vm {

void StampPlacement::moveLabelTo(QPoint pos) {
    label_.setLabelLeft(pos.x());
    label_.setLabelTop(pos.y());
}

void StampPlacement::takeLeftRatioFromLabel() {
    if (preview_.width() > 0) leftRatio_ = static_cast<double>(label_.labelLeft()) / preview_.width();
}

void StampPlacement::beginDrag(Qt::MouseButton button) {
    dragging_ = button == Qt::LeftButton;
}

void StampPlacement::dragTo(QPoint pos) {
    if (!dragging_) return;
    moveLabelTo(pos);
    leftRatio_ = static_cast<double>(pos.x()) / preview_.width();
}

void StampPlacement::endDrag(QPoint pos) {
    dragging_ = false;
    moveLabelTo(pos);
}

void StampPlacement::applyLeftRatio() {
    label_.setLabelLeft(placeForEachPicture().on(preview_.width(), label_.width()).x());
}

void StampPlacement::show(QPoint place) {
    moveLabelTo(place);
}

}  // namespace vm
