/*
 * Keeps the label's place in step with the preview through two signal connections, and turns drags
 * into fractions that later pictures are placed by. The label's look is asked on each call which
 * fraction counts: the share of the picture's width, or the shares of the room left.
 */
#include "stamp/placement.h"

#include <QObject>

namespace vm {

StampPlacement::StampPlacement(StampLabel& label, const Preview& preview) : label_(label), preview_(preview) {
    label_.setPictureSize(preview_.size());
    pictureShown_ =
        QObject::connect(&preview_, &Preview::changed, &label_, [this] { label_.setPictureSize(preview_.size()); });
    // A stamp that follows the picture stands at its fractions whatever moves under it.
    labelChanged_ = QObject::connect(&label_, &StampLabel::changed, &label_, [this] {
        if (followsPicture()) applyLeftRatio();
    });
}

StampPlacement::~StampPlacement() {
    // Both lambdas hold this, while their context is the label, which may outlive this object.
    QObject::disconnect(pictureShown_);
    QObject::disconnect(labelChanged_);
}

void StampPlacement::moveLabelTo(QPoint pos) {
    if (followsPicture()) {
        roomFractions_ = roomFractionsAt(pos, preview_.size(), label_.size(), label_.backingReach());
        applyLeftRatio();
    } else {
        label_.setLabelPlace(pos);
    }
}

void StampPlacement::takeLeftRatioFromLabel() {
    // A stamp at 200 on a picture 800 wide gives 0.25; with no width the old fraction stays.
    if (preview_.width() > 0) leftRatio_ = static_cast<double>(label_.labelLeft()) / preview_.width();
}

void StampPlacement::setRoomFractions(QPointF fractions) {
    roomFractions_ = fractions;
    if (followsPicture()) applyLeftRatio();
}

void StampPlacement::setLook(const StampLook& look) {
    // Both are read before the look changes, as only a switch into following takes its fractions
    // from the old place.
    const bool followed = followsPicture();
    const QPoint at(label_.labelLeft(), label_.labelTop());
    label_.setLook(look);
    if (followsPicture() && !followed) moveLabelTo(at);
}

void StampPlacement::beginDrag(Qt::MouseButton button) {
    dragging_ = button == Qt::LeftButton;
}

void StampPlacement::dragTo(QPoint pos) {
    if (!dragging_) return;
    moveLabelTo(pos);
    // Taken from pos rather than the label, so it can fall below 0 or above 1.
    leftRatio_ = static_cast<double>(pos.x()) / preview_.width();
}

void StampPlacement::endDrag(QPoint pos) {
    dragging_ = false;
    moveLabelTo(pos);
}

void StampPlacement::applyLeftRatio() {
    label_.setLabelPlace(placeForEachPicture().on(preview_.size(), label_.size(), label_.backingReach()));
}

StampPlace StampPlacement::placeForEachPicture() const {
    StampPlace place{label_.labelLeft(), label_.labelTop(), leftRatio_, std::nullopt};
    if (followsPicture()) place.roomFractions = roomFractions_;
    return place;
}

void StampPlacement::show(QPoint place) {
    label_.setLabelPlace(place);
}

}  // namespace vm
