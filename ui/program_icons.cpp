/*
 * Renders the program icon from named drawings, with separate ones for 16, 24 and 32 (48 uses the
 * general one), and gathers all sizes into one QIcon.
 */
#include "ui/program_icons.h"

#include "ui/svg_picture.h"

#include <QPixmap>

namespace vm {

QImage programIconImage(int size) {
    const QString name =
        (size == 16 || size == 24 || size == 32) ? QStringLiteral("app_icon_%1").arg(size) : QStringLiteral("app_icon");
    return renderWindowPicture(name, size, size);
}

QIcon programIcon() {
    QIcon icon;
    for (int size : kProgramIconSizes) icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
    return icon;
}

}  // namespace vm
