/*
 * Checks the About window from two sides: its pictures must render to real pixels, and the toolbar
 * and the menu must lead to one modal window over the main window. The first test calls
 * aboutPicture directly. The second drives the button and the menu item of a real main window,
 * notes the state while the About window is open and checks it afterwards.
 */
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/option_dialogs_fixture.h"

#include <QApplication>
#include <QTest>

namespace vm::test {
namespace {

// Whether a picture has anything drawn in it.
bool drawn(const QPixmap& pixmap) {
    // One fully opaque pixel is enough, and a half-transparent one does not count. A null picture
    // gives an image of height 0, so the loops do not run and the answer is false.
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) return true;
    return false;
}

TEST(AboutWindowTest, ItsPicturesAreBuiltIntoTheProgram) {
    EXPECT_TRUE(drawn(aboutPicture(QStringLiteral("about_background.svg"), {313, 339})));
    EXPECT_TRUE(drawn(aboutPicture(QStringLiteral("logo.svg"), {72, 72})));
    EXPECT_TRUE(drawn(aboutPicture(QStringLiteral("app_icon_16.svg"), {16, 16})));
    // The counter-check: if an unknown name also gave something drawn, the three checks above
    // would prove nothing.
    EXPECT_FALSE(drawn(aboutPicture(QStringLiteral("no_such_picture.svg"), {16, 16})));
}

// The toolbar's About button and "Справка" → "О программе" show the one window, modally and
// centred over the main window, the same each time.
TEST(AboutWindowTest, ToolbarAndMenuShowTheSameWindowCentredOverTheMainWindow) {
    std::unique_ptr<MainWindow> window = mainWindowWithDialogs(std::make_unique<ScriptedDialogs>());
    window->setGeometry(180, 120, 760, 580);
    window->show();
    AboutWindow* about = window->optionDialogs().about;
    QAbstractButton* button = toolbarButton(*window, QStringLiteral("О проекте"));
    ASSERT_NE(button, nullptr);
    QAction* item = menuItem(*window, QStringLiteral("Справка"), QStringLiteral("О программе"));
    ASSERT_NE(item, nullptr);

    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"toolbar", [&] { QTest::mouseClick(button, Qt::LeftButton); }},
        {"menu", [&] { item->trigger(); }},
        {"toolbar again", [&] { QTest::mouseClick(button, Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* shown = nullptr;
        QPoint centre;
        bool modal = false;
        whileOpen(*about, c.open, [&] {
            shown = QApplication::activeModalWidget();
            centre = about->geometry().center();
            modal = about->isModal();
        });
        EXPECT_EQ(shown, about);
        EXPECT_TRUE(modal);
        // QRect::center rounds when a side is even, so one pixel of difference, both axes
        // together, is let through.
        EXPECT_LE((centre - window->geometry().center()).manhattanLength(), 1);
        EXPECT_FALSE(about->isVisible());
    }
}

}  // namespace
}  // namespace vm::test
