#pragma once

#include "tests/support/scripted_dialogs.h"
#include "ui/about_window.h"
#include "ui/compression_dialog.h"
#include "ui/extra_options_dialog.h"
#include "ui/format_dialog.h"
#include "ui/inscription_dialog.h"
#include "ui/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <memory>

namespace vm::test {

// The main window as start-up leaves it: restored by restore, menu attached, then the option
// windows made. dialogs: the message boxes and file choosers to use; the program's real ones
// when none.
inline std::unique_ptr<MainWindow> mainWindowWithDialogs(std::unique_ptr<Dialogs> dialogs,
                                                         const std::function<void(MainWindow&)>& restore = {}) {
    auto window = std::make_unique<MainWindow>(std::move(dialogs));
    if (restore) restore(*window);
    window->attachMenu();
    OptionDialogs made;
    made.format = new FormatDialog(window->workspace(), window.get());
    made.about = new AboutWindow(window.get());
    made.inscription = new InscriptionDialog(window->workspace(), window.get());
    made.compression = new CompressionDialog(window->workspace(), window.get());
    made.extra = new ExtraOptionsDialog(window->workspace(), window.get());
    window->setOptionDialogs(made);
    return window;
}

// The toolbar button whose word or hint is text.
inline QAbstractButton* toolbarButton(const QWidget& window, const QString& text) {
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->text() == text || button->statusTip() == text) return button;
    return nullptr;
}

// The item caption of the menu title.
inline QAction* menuItem(QMainWindow& window, const QString& title, const QString& caption) {
    for (QAction* menu : window.menuBar()->actions()) {
        if (menu->text() != title || !menu->menu()) continue;
        for (QAction* item : menu->menu()->actions())
            if (item->text() == caption) return item;
    }
    return nullptr;
}

}  // namespace vm::test
