#pragma once

#include "core/session_state.h"
#include "stamp/preview.h"
#include "stamp/stamp_label.h"

#include <QPoint>
#include <Qt>

namespace vm {

// Dragging the stamp over the preview. Positions are relative to the picture's top-left
// corner; while the left button is held they may lie outside the picture.
void image1MouseDown(SessionState& session, Qt::MouseButton button);
void image1MouseMove(SessionState& session, StampLabel& label, const Preview& preview, QPoint pos);
void image1MouseUp(SessionState& session, StampLabel& label, const Preview& preview, QPoint pos);

// Re-places the stamp horizontally for the picture now shown: LeftRatio of its width, rounded
// half to even, pulled back left so that it does not cross the picture's right edge.
void applyLeftRatio(const SessionState& session, StampLabel& label, const Preview& preview);

}  // namespace vm
