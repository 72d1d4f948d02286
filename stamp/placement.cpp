#include "stamp/placement.h"

#include <cmath>
#include <limits>

namespace vm {

namespace {

void MoveLabelTo(StampLabel& label, const Preview& preview, QPoint pos) {
    label.setLabelLeft(preview.origin().x() + pos.x());
    label.setLabelTop(preview.origin().y() + pos.y());
}

int RoundHalfToEven(double value) {
    // nearbyint follows the default rounding mode, which is to nearest with ties to even.
    const double rounded = std::nearbyint(value);
    if (!(rounded > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(rounded < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

}  // namespace

void Image1MouseDown(SessionState& session, Qt::MouseButton button) {
    session.Dragging = button == Qt::LeftButton;
}

void Image1MouseMove(SessionState& session, StampLabel& label, const Preview& preview, QPoint pos) {
    if (!session.Dragging) return;
    MoveLabelTo(label, preview, pos);
    session.LeftRatio = static_cast<double>(label.LabelLeft()) / preview.width();
}

void Image1MouseUp(SessionState& session, StampLabel& label, const Preview& preview, QPoint pos) {
    session.Dragging = false;
    MoveLabelTo(label, preview, pos);
}

void ApplyLeftRatio(const SessionState& session, StampLabel& label, const Preview& preview) {
    const int pictureWidth = preview.width();
    int left = RoundHalfToEven(static_cast<double>(pictureWidth) * session.LeftRatio);
    const int labelWidth = label.width();
    if (static_cast<long long>(left) + labelWidth > pictureWidth) left = pictureWidth - labelWidth;
    label.setLabelLeft(left);
}

}  // namespace vm
