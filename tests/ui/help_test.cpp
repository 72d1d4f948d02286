#include "core/program_files.h"
#include "tests/ui/main_window_fixture.h"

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
    explicit DesktopRecorder(const QStringList& schemes) : schemes_(schemes) {
        for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopRecorder() override {
        for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }

private:
    QStringList schemes_;
};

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
        window_ = mainWindowWithDialogs(std::unique_ptr<Dialogs>());
        window_->workspace().programFolder = dir_.path();
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // Runs command; every message box it shows is recorded and closed.
    std::vector<Shown> messagesOf(const std::function<void()>& command) {
        std::vector<Shown> shown;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
                box->accept();
            }
        });
        watcher.start();
        command();
        QTest::qWait(50);
        return shown;
    }

    void pressF1() { QTest::keyClick(window_.get(), Qt::Key_F1); }
    void chooseHelpItem() { menuItem(*window_, QStringLiteral("Справка"), QStringLiteral("Помощь "))->trigger(); }

    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(HelpTest, WithoutTheHelpFileWarnsAndOpensNothing) {
    DesktopRecorder desktop({QStringLiteral("file")});
    ASSERT_NE(menuItem(*window_, QStringLiteral("Справка"), QStringLiteral("Помощь ")), nullptr);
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
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// With the file beside the program the desktop is asked to open it; the program says nothing,
// even when no viewer starts.
TEST_F(HelpTest, WithTheHelpFileHandsItToTheDesktopAndSaysNothing) {
    QFile help(helpFilePath(dir_.path()));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("ITSF");
    help.close();
    DesktopRecorder desktop({QStringLiteral("file")});
    for (const auto& [name, command] : {std::pair<const char*, std::function<void()>>{"F1", [this] { pressF1(); }},
                                        {"menu", [this] { chooseHelpItem(); }}}) {
        SCOPED_TRACE(name);
        desktop.opened.clear();
        EXPECT_TRUE(messagesOf(command).empty());
        EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(dir_.filePath(QStringLiteral("Help.chm")))});
    }
}

// The home page and a new mail to the maker go to the desktop; nothing is said either way.
TEST_F(HelpTest, LinksGoToTheDesktop) {
    struct Case {
        const char* caption;
        const char* address;
    };
    const Case cases[] = {
        {"Домашняя страница", "https://vistamark.example.org/"},
        {"Написать письмо", "mailto:support@vistamark.example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QAction* item = menuItem(*window_, QStringLiteral("Справка"), QString::fromUtf8(c.caption));
        ASSERT_NE(item, nullptr);
        {
            DesktopRecorder desktop({QStringLiteral("https"), QStringLiteral("mailto")});
            EXPECT_TRUE(messagesOf([item] { item->trigger(); }).empty());
            EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QString::fromLatin1(c.address))});
        }
        // No program takes it: still nothing is said.
        EXPECT_TRUE(messagesOf([item] { item->trigger(); }).empty());
    }
}

}  // namespace
}  // namespace vm::test

#include "help_test.moc"
