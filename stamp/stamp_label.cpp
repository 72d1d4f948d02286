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
    emit changed();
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
    if (left == left_) return;
    left_ = left;
    emit changed();
}

void StampLabel::setLabelTop(int top) {
    if (top == top_) return;
    top_ = top;
    emit changed();
}

QSize StampLabel::size() const {
    const QFontMetrics metrics(font_.font);
    return {metrics.horizontalAdvance(text_), metrics.height()};
}

}  // namespace vm
