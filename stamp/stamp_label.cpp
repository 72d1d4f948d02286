/*
 * Holds the state of the preview's stamp and announces changes through changed(). Font, look and
 * picture size feed fitToPicture(), which caches the drawn font and backing reach; size() measures
 * the text in that cached font.
 */
#include "stamp/stamp_label.h"

#include <QFontMetrics>

namespace vm {

void StampLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    emit changed();
}

void StampLabel::setFont(const StampFont& font) {
    font_ = font;
    fitToPicture();
    emit changed();
}

void StampLabel::setLook(const StampLook& look) {
    if (look.heightPercent == look_.heightPercent && look.backing == look_.backing) return;
    look_ = look;
    fitToPicture();
    emit changed();
}

void StampLabel::setPictureSize(QSize size) {
    if (size == pictureSize_) return;
    // Kept even for a fixed-size stamp, so that a later setLook() that follows the picture has the
    // current size to fit to.
    pictureSize_ = size;
    // A stamp of a fixed size is drawn the same on every picture.
    if (!look_.followsPicture()) return;
    fitToPicture();
    emit changed();
}

void StampLabel::fitToPicture() {
    drawnFont_ = fontForPicture(font_, look_, pictureSize_);
    // Measured on the drawn font, so it must follow the line above.
    reach_ = vm::backingReach(drawnFont_.font, look_.backing);
}

void StampLabel::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    emit changed();
}

void StampLabel::setCaptureDateMissing(bool missing) {
    if (missing == captureDateMissing_) return;
    captureDateMissing_ = missing;
    emit changed();
}

void StampLabel::setLabelLeft(int left) {
    setLabelPlace({left, top_});
}

void StampLabel::setLabelTop(int top) {
    setLabelPlace({left_, top});
}

// Moves both coordinates before emitting, so a diagonal move gives one changed(), not two.
void StampLabel::setLabelPlace(QPoint place) {
    if (place == QPoint(left_, top_)) return;
    left_ = place.x();
    top_ = place.y();
    emit changed();
}

QSize StampLabel::size() const {
    const QFontMetrics metrics(drawnFont_.font);
    return {metrics.horizontalAdvance(text_), metrics.height()};
}

}  // namespace vm
