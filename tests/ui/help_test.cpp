/*
 * Checks that the help, home page and mail commands hand the right address to the desktop, and
 * warn when nothing takes it. The HelpTest cases go through the real window: a recorder registered
 * for the URL schemes plays the desktop, while a timer records and closes the message boxes. When
 * the recorder's scope ends, the same command is run again and must warn, which needs a test
 * environment where the platform opens nothing by itself. The last test calls the link functions
 * directly, with scripted dialogs and an opener whose answer it chooses.
 */
#include "core/messages.h"
#include "core/program_files.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/help_links.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace vm::test {
namespace {

// Stands in for the desktop: records every address handed to it for its schemes.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the slot name given as text, so renaming open() without changing
    // this string would still compile but record nothing.
    explicit DesktopRecorder(const QStringList& schemes) : schemes_(schemes) {
        for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Handlers are registered for the whole process. Removing them keeps Qt from calling a
    // destroyed recorder and lets the tests go on to the case without a viewer.
    ~DesktopRecorder() override {
        for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }

private:
    QStringList schemes_;
};

// A copy of what a message box showed, because the box itself may be gone once it is closed.
struct Shown {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// The main window with the program's real message boxes, in a program folder of its own.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // With no dialogs passed in, the window shows real QMessageBox windows, which messagesOf
        // can find as the active modal widget.
        window_ = mainWindowWithDialogs(std::unique_ptr<Dialogs>());
        // A temporary folder puts the presence of the help file under the test's control.
        window_->workspace().programFolder = dir_.path();
        window_->show();
        window_->activateWindow();
        // Qt matches shortcuts against the active window, so F1 is sent only after the window has
        // become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // Runs command; every message box it shows is recorded and closed.
    std::vector<Shown> messagesOf(const std::function<void()>& command) {
        std::vector<Shown> shown;
        QTimer watcher;
        // A modal message box runs its own event loop inside command(), and a timer with interval
        // 0 keeps firing there. It must be started before the command, which does not return until
        // the box is closed.
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Recorded before accept(), which ends the box's event loop and lets the command
                // go on.
                shown.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
                box->accept();
            }
        });
        watcher.start();
        command();
        // Gives boxes that are opened later from the event loop a chance to be recorded too.
        QTest::qWait(50);
        return shown;
    }

    void pressF1() { QTest::keyClick(window_.get(), Qt::Key_F1); }
    // The trailing space belongs to the caption that is looked up. A missing item would give a
    // null pointer here, so the first test checks for it beforehand.
    void chooseHelpItem() { menuItem(*window_, QStringLiteral("Справка"), QStringLiteral("Помощь "))->trigger(); }

    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(HelpTest, WithoutTheHelpFileWarnsAndOpensNothing) {
    DesktopRecorder desktop({QStringLiteral("file")});
    ASSERT_NE(menuItem(*window_, QStringLiteral("Справка"), QStringLiteral("Помощь ")), nullptr);
    // Only the first element spells out the pair's type; the braces of the second are converted to
    // it.
    for (const auto& [name, command] : {std::pair<const char*, std::function<void()>>{"F1", [this] { pressF1(); }},
                                        {"menu", [this] { chooseHelpItem(); }}}) {
        SCOPED_TRACE(name);
        const std::vector<Shown> shown = messagesOf(command);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, QStringLiteral("Vistamark"));
        EXPECT_EQ(shown[0].text, QStringLiteral("Не найден файл помощи!"));
        EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
        EXPECT_EQ(shown[0].buttons, QMessageBox::Ok);
    }
    // Checked after both ways of asking for help, so neither may have passed on a file address.
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// With the file beside the program the desktop is asked to open it, and the program says
// nothing while the desktop has a viewer for it; without one a warning names what to install.
TEST_F(HelpTest, WithTheHelpFileHandsItToTheDesktop) {
    QFile help(helpFilePath(dir_.path()));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("ITSF");
    help.close();
    // The name is written out here instead of taken from helpFilePath, so that the test also pins
    // the file name itself.
    const QString path = dir_.filePath(QStringLiteral("Help.chm"));
    for (const auto& [name, command] : {std::pair<const char*, std::function<void()>>{"F1", [this] { pressF1(); }},
                                        {"menu", [this] { chooseHelpItem(); }}}) {
        SCOPED_TRACE(name);
        {
            DesktopRecorder desktop({QStringLiteral("file")});
            EXPECT_TRUE(messagesOf(command).empty());
            EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        }
        // The recorder is gone by now, so the same command finds no handler for the file scheme.
        const std::vector<Shown> shown = messagesOf(command);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, QStringLiteral("Vistamark"));
        EXPECT_EQ(
            shown[0].text,
            QStringLiteral("Не удалось открыть файл помощи \"%1\": не найдена программа для просмотра файлов CHM. "
                           "Установите её, например командой «sudo apt install xchm xdg-utils».")
                .arg(path));
        EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
        EXPECT_EQ(shown[0].buttons, QMessageBox::Ok);
    }
}

// The home page and a new mail to the maker go to the desktop; when nothing takes them a
// warning names what to install, and the address, so that it can be used by hand.
TEST_F(HelpTest, LinksGoToTheDesktop) {
    struct Case {
        const char* caption;
        const char* address;
        // The whole text of the warning; for mail it shows the bare address without the mailto
        // prefix.
        const char* withoutProgram;
    };
    const Case cases[] = {
        {"Домашняя страница", "https://vistamark.example.org/",
         "Не удалось открыть страницу https://vistamark.example.org/: не найден веб-браузер. "
         "Установите его, например командой «sudo apt install firefox-esr xdg-utils»."},
        {"Написать письмо", "mailto:support@vistamark.example.org",
         "Не удалось написать письмо на адрес support@vistamark.example.org: не найдена почтовая программа. "
         "Установите её, например командой «sudo apt install thunderbird xdg-utils»."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QAction* item = menuItem(*window_, QStringLiteral("Справка"), QString::fromUtf8(c.caption));
        ASSERT_NE(item, nullptr);
        {
            // Both schemes are recorded for either item, so an address sent under the wrong one
            // would be caught as well.
            DesktopRecorder desktop({QStringLiteral("https"), QStringLiteral("mailto")});
            EXPECT_TRUE(messagesOf([item] { item->trigger(); }).empty());
            EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QString::fromLatin1(c.address))});
        }
        const std::vector<Shown> shown = messagesOf([item] { item->trigger(); });
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text.toStdString(), c.withoutProgram);
        EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    }
}

// Each command hands its address to whatever opens addresses, once, and warns only when that
// reports that nothing took it.
TEST(HelpLinks, WarnOnlyWhenNothingOpensTheAddress) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile help(helpFilePath(folder.path()));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    // An empty file is enough, since the command under test only has to find it before handing
    // over its address.
    help.close();
    struct Case {
        const char* name;
        std::function<void(Dialogs&, const OpenUrl&)> command;
        QUrl address;
        QString warning;
    };
    const Case cases[] = {
        {"help", [&](Dialogs& d, const OpenUrl& open) { openHelp(d, folder.path(), open); },
         QUrl::fromLocalFile(helpFilePath(folder.path())),
         QStringLiteral("warn: ") + message::noHelpViewer(helpFilePath(folder.path()))},
        {"home page", [](Dialogs& d, const OpenUrl& open) { openHomePage(d, open); },
         QUrl(QStringLiteral("https://vistamark.example.org/")),
         QStringLiteral("warn: ") + message::noWebBrowser(QStringLiteral("https://vistamark.example.org/"))},
        {"mail", [](Dialogs& d, const OpenUrl& open) { openMailLink(d, open); },
         QUrl(QStringLiteral("mailto:support@vistamark.example.org")),
         QStringLiteral("warn: ") + message::noMailProgram(QStringLiteral("support@vistamark.example.org"))},
    };
    for (const Case& c : cases) {
        // The opener's return value is the only difference between the two rounds: true must leave
        // the dialogs silent, false must give exactly one warning. The address is handed over once
        // in both, so a refusal must not lead to a second try.
        for (const bool taken : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (taken ? ", taken" : ", not taken"));
            ScriptedDialogs dialogs;
            QList<QUrl> handed;
            c.command(dialogs, [&](const QUrl& url) {
                handed << url;
                return taken;
            });
            EXPECT_EQ(handed, QList<QUrl>{c.address});
            EXPECT_EQ(dialogs.shown, taken ? QStringList() : QStringList{c.warning});
        }
    }
}

}  // namespace
}  // namespace vm::test

#include "help_test.moc"
