#include "ui/svg_picture.h"

#include <QPainter>
#include <QSvgRenderer>

// The pictures live in a static library; nothing else refers to them, so the linker would
// leave them out unless they are asked for by name.
static void loadWindowPictures() {
    Q_INIT_RESOURCE(window);
}

namespace vm {

QImage renderWindowPicture(const QString& name, int width, int height) {
    static const bool kLoaded = (loadWindowPictures(), true);
    Q_UNUSED(kLoaded);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/window/%1.svg").arg(name));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, width, height));
    return image;
}

}  // namespace vm
