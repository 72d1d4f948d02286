#pragma once

#include "stamp/preview.h"
#include "stamp/stamp_label.h"
#include "stamp/stamp_look.h"
#include "stamp/stamp_recipe.h"

#include <QMetaObject>
#include <QPoint>
#include <QPointF>
#include <Qt>

namespace vm {

// Where the stamp stands over the preview, and the drag that moves it. The label keeps its own
// place; this keeps the drag and the horizontal place as a fraction of the picture's width,
// from which every newly shown picture places the stamp. Positions handed in are relative to
// the picture's top-left corner; while the left button is held they may lie outside it.
//
// While the stamp's size follows the picture (StampLook::followsPicture), its place is kept
// instead as fractions of the room the picture leaves it across and down (see StampPlace): it
// stands there whatever changes under it, the picture, the text or the font, and wherever it is
// dragged it stays within the picture.
class StampPlacement {
public:
    // The label is drawn for the picture the preview shows.
    StampPlacement(StampLabel& label, const Preview& preview);
    ~StampPlacement();
    StampPlacement(const StampPlacement&) = delete;
    StampPlacement& operator=(const StampPlacement&) = delete;

    double leftRatio() const { return leftRatio_; }
    void setLeftRatio(double ratio) { leftRatio_ = ratio; }
    bool isDragging() const { return dragging_; }
    // The fraction that puts the stamp where it stands now on the picture shown, so that the
    // next picture gets the place a restored session shows.
    void takeLeftRatioFromLabel();

    // Across and down the room, each 0 to 1.
    QPointF roomFractions() const { return roomFractions_; }
    void setRoomFractions(QPointF fractions);

    // The stamp takes look. When its size comes to follow the picture, the fractions are taken
    // from where it stands.
    void setLook(const StampLook& look);

    // Only the left button picks the stamp up.
    void beginDrag(Qt::MouseButton button);
    // While the stamp is held it follows the pointer and the fraction follows it.
    void dragTo(QPoint pos);
    // Puts the stamp down at pos, held or not.
    void endDrag(QPoint pos);
    void cancelDrag() { dragging_ = false; }

    // Re-places the stamp for the picture now shown: horizontally by the fraction of its width,
    // or by the fractions of the room while the size follows the picture (see StampPlace::on).
    void applyLeftRatio();

    // The place as it stands, for "Cохранить как...".
    StampPlace placeShown() const { return {label_.labelLeft(), label_.labelTop(), std::nullopt, std::nullopt}; }
    // The place for each picture of a batch run: the fraction of its width, at the stamp's
    // height; or the fractions of the room.
    StampPlace placeForEachPicture() const;
    // Puts the stamp where a picture was stamped.
    void show(QPoint place);

private:
    bool followsPicture() const { return label_.look().followsPicture(); }
    // Moves the stamp to pos; while its size follows the picture, only as far as the picture
    // allows, and the fractions follow it.
    void moveLabelTo(QPoint pos);

    StampLabel& label_;
    const Preview& preview_;
    double leftRatio_ = 0.0;
    QPointF roomFractions_;
    bool dragging_ = false;
    QMetaObject::Connection pictureShown_;
    QMetaObject::Connection labelChanged_;
};

}  // namespace vm
