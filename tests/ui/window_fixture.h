#pragma once

#include "tests/support/scripted_dialogs.h"
#include "ui/main_window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <memory>

namespace vm::test {

// The main window as start-up leaves it (menu attached), shown and active, with dialogs that
// only record what they were asked.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        dialogs_ = dialogs.get();
        window_ = std::make_unique<MainWindow>(std::move(dialogs));
        window_->attachMenu();
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        window_.reset();
    }

    // Lets the program handle what is pending and go idle once, as it does between inputs.
    static void goIdle() {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }

    QMenuBar* bar() const { return window_->menuBar(); }

    QAction* barItem(const QString& title) const {
        for (QAction* action : bar()->actions())
            if (action->text() == title) return action;
        ADD_FAILURE() << "no menu " << title.toStdString();
        return nullptr;
    }

    QMenu* menu(const QString& title) const { return barItem(title)->menu(); }

    QAction* menuItem(const QString& title, const QString& caption) const {
        for (QAction* action : menu(title)->actions())
            if (action->text() == caption) return action;
        ADD_FAILURE() << "no item " << caption.toStdString();
        return nullptr;
    }

    // The drop-down that is open, if any.
    static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace vm::test
