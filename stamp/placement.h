#pragma once

#include "stamp/preview.h"
#include "stamp/stamp_label.h"
#include "stamp/stamp_recipe.h"

#include <QPoint>
#include <Qt>

namespace vm {

// Where the stamp stands over the preview, and the drag that moves it. The label keeps its own
// place; this keeps the drag and the horizontal place as a fraction of the picture's width,
// from which every newly shown picture places the stamp. Positions handed in are relative to
// the picture's top-left corner; while the left button is held they may lie outside it.
class StampPlacement {
public:
    StampPlacement(StampLabel& label, const Preview& preview) : label_(label), preview_(preview) {}

    double leftRatio() const { return leftRatio_; }
    void setLeftRatio(double ratio) { leftRatio_ = ratio; }
    bool isDragging() const { return dragging_; }
    // The fraction that puts the stamp where it stands now on the picture shown, so that the
    // next picture gets the place a restored session shows.
    void takeLeftRatioFromLabel();

    // Only the left button picks the stamp up.
    void beginDrag(Qt::MouseButton button);
    // While the stamp is held it follows the pointer and the fraction follows it.
    void dragTo(QPoint pos);
    // Puts the stamp down at pos, held or not.
    void endDrag(QPoint pos);
    void cancelDrag() { dragging_ = false; }

    // Re-places the stamp horizontally for the picture now shown by the fraction of its width
    // (see StampPlace::on).
    void applyLeftRatio();

    // The place as it stands, for "Cохранить как...".
    StampPlace placeShown() const { return {label_.labelLeft(), label_.labelTop(), std::nullopt}; }
    // The place for each picture of a batch run: the fraction of its width, at the stamp's height.
    StampPlace placeForEachPicture() const { return {label_.labelLeft(), label_.labelTop(), leftRatio_}; }
    // Puts the stamp where a picture was stamped.
    void show(QPoint place);

private:
    void moveLabelTo(QPoint pos);

    StampLabel& label_;
    const Preview& preview_;
    double leftRatio_ = 0.0;
    bool dragging_ = false;
};

}  // namespace vm
