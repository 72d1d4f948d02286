#include "stamp/placement.h"

#include <cmath>
#include <limits>

namespace vm {

namespace {

void moveLabelTo(StampLabel& label, const Preview& preview, QPoint pos) {
    label.setLabelLeft(preview.origin().x() + pos.x());
    label.setLabelTop(preview.origin().y() + pos.y());
}

int roundHalfToEven(double value) {
    // nearbyint follows the default rounding mode, which is to nearest with ties to even.
    const double rounded = std::nearbyint(value);
    if (!(rounded > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(rounded < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

}  // namespace

void image1MouseDown(SessionState& session, Qt::MouseButton button) {
    session.dragging = button == Qt::LeftButton;
}

void image1MouseMove(SessionState& session, StampLabel& label, const Preview& preview, QPoint pos) {
    if (!session.dragging) return;
    moveLabelTo(label, preview, pos);
    session.leftRatio = static_cast<double>(label.labelLeft()) / preview.width();
}

void image1MouseUp(SessionState& session, StampLabel& label, const Preview& preview, QPoint pos) {
    session.dragging = false;
    moveLabelTo(label, preview, pos);
}

void applyLeftRatio(const SessionState& session, StampLabel& label, const Preview& preview) {
    const int pictureWidth = preview.width();
    int left = roundHalfToEven(static_cast<double>(pictureWidth) * session.leftRatio);
    const int labelWidth = label.width();
    if (static_cast<long long>(left) + labelWidth > pictureWidth) left = pictureWidth - labelWidth;
    label.setLabelLeft(left);
}

}  // namespace vm
