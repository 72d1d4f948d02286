#pragma once

#include <QImage>
#include <QString>

namespace vm {

// Renders one of the window's pictures (":/window/<name>.svg") at exactly the given size on a
// transparent background. The small pictures are drawn on their own pixel grid and are meant to
// be rendered at their own size.
QImage renderWindowPicture(const QString& name, int width, int height);

}  // namespace vm
