#include "ui/about_window.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QSvgRenderer>

// The pictures are built into this static library, whose linker would drop them unless asked
// for; the request must come from outside any namespace.
static void keepAboutPictures() {
    Q_INIT_RESOURCE(about);
}

namespace vm {

QPixmap aboutPicture(const QString& name, QSize size) {
    keepAboutPictures();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/about/") + name);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

AboutWindow::AboutWindow(QWidget* parent)
    : FixedDialog(parent, Kind::Dialog, QStringLiteral("О программе Vistamark"), {315, 351}, 5) {
    setWindowIcon(QIcon(aboutPicture(QStringLiteral("app_icon_16.svg"), {16, 16})));

    // From back to front.
    auto* background = place(new QLabel(clientArea()), -2, -7, 321, 339);
    background->setAlignment(Qt::AlignCenter);
    background->setPixmap(aboutPicture(QStringLiteral("about_background.svg"), {313, 339}));

    auto* title = new QLabel(QStringLiteral("Программа - Vistamark"), clientArea());
    title->setFont(designFont(QStringLiteral("Tahoma"), 12, true));
    placeLabel(title, 104, 1, 198, 19);

    auto* logo = place(new QLabel(clientArea()), 0, 0, 72, 72);
    logo->setPixmap(aboutPicture(QStringLiteral("logo.svg"), {72, 72}));

    auto* statusBar = place(new QStatusBar(clientArea()), 0, 332, 315, 19);
    statusBar->setSizeGripEnabled(false);
}

}  // namespace vm
