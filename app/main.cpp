#include "app/session_io.h"
#include "core/program_files.h"
#include "ui/about_window.h"
#include "ui/compression_dialog.h"
#include "ui/extra_options_dialog.h"
#include "ui/format_dialog.h"
#include "ui/inscription_dialog.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QScreen>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(vm::kProgramTitle);
    // Qt's own dialogs and buttons speak Russian, as the program's own texts do, whatever the
    // desktop's language; without the translation they stay in Qt's English.
    QTranslator qtTexts;
    vm::installRussianQtTexts(qtTexts);

    vm::MainWindow window;
    vm::restoreSession(window, QCoreApplication::applicationDirPath());
    window.attachMenu();
    // Made once each, in this order, now that the session is restored: the format and
    // inscription windows take their first values from it.
    vm::OptionDialogs dialogs;
    dialogs.format = new vm::FormatDialog(window.workspace(), &window);
    dialogs.about = new vm::AboutWindow(&window);
    dialogs.inscription = new vm::InscriptionDialog(window.workspace(), &window);
    dialogs.compression = new vm::CompressionDialog(window.workspace(), &window);
    dialogs.extra = new vm::ExtraOptionsDialog(window.workspace(), &window);
    window.setOptionDialogs(dialogs);
    window.onClose = [&window] { vm::saveSession(window); };

    if (const QScreen* screen = window.screen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    return app.exec();
}
