/*
 * Passes the window to FormCreate before showing it and to FormClose from onClose, then runs the
 * event loop.
 */
#include "app/lifecycle/session_io.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(vm::kProgramTitle));

    vm::MainWindow window;
    vm::FormCreate(window, QCoreApplication::applicationDirPath());
    window.attachMenu();
    window.onClose = [&window] { vm::FormClose(window); };

    // The frame is centred at the size FormCreate left: 800 wide on 1920 free pixels starts 560
    // in.
    if (const QScreen* screen = window.screen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    return app.exec();
}
