/*
 * Takes options through a full round trip: a window is restored from settings.ini, a choice is
 * made in the extra options dialog, the session is saved, and a second window is restored from the
 * same folder. The fixture owns that folder and its picture, so a restart is simply another call
 * of start(). Nothing but the written file links the two windows, which is why saveSession has to
 * run before the next start(). Other tests check where the menu item stands and that unused
 * options leave no mark in the file.
 */
#include "app/session_io.h"
#include "stamp/regional_format.h"
#include "tests/support/file_fixture.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/option_dialogs_fixture.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace vm {
namespace {

// A click on the box or the round of a choice, where a person aims.
inline void clickBox(QAbstractButton* button) {
    // A check box reacts to clicks on its indicator and text, so the default click in the middle
    // of a wide box could miss. Six pixels from the left edge, at half the height, is meant for
    // the indicator.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

class ExtraOptionsRestartTest : public ::testing::Test {
protected:
    // The file has no [Extra] section, so a window restored from it starts with the options off. A
    // further call writes the same bytes over whatever a session saved.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        picture_ = dir_.filePath(QStringLiteral("photo.jpg"));
        test::writePicture(picture_, 64, 48);
        test::writeBytes(dir_.filePath(QStringLiteral("settings.ini")),
                         "[Settings]\r\nLevel=80\r\nDate=1\r\nImage=" + picture_.toUtf8() + "\r\n");
    }

    // The regional format is fixed before the restore, so that what the restore makes of it does
    // not depend on the settings of the machine.
    std::unique_ptr<MainWindow> start() {
        return test::mainWindowWithDialogs(std::make_unique<test::ScriptedDialogs>(), [&](MainWindow& w) {
            w.workspace().regionalFormat = RegionalFormat{};
            restoreSession(w, dir_.path());
        });
    }

    // Opens "Дополнительно..." from the menu, lets act click, and presses "Применить".
    static void choose(MainWindow& window, const std::function<void(ExtraOptionsDialog&)>& act) {
        // The assertion below leaves only this function when it fails; the calling test goes on.
        ExtraOptionsDialog& dialog = *window.optionDialogs().extra;
        QAction* item = test::menuItem(window, QStringLiteral("Настройки"), QStringLiteral("Дополнительно..."));
        ASSERT_NE(item, nullptr);
        test::whileOpen(
            dialog, [&] { item->trigger(); },
            [&] {
                act(dialog);
                dialog.applyButton()->click();
            });
    }

    QByteArray settingsBytes() const { return test::readBytes(dir_.filePath(QStringLiteral("settings.ini"))); }

    QTemporaryDir dir_;
    QString picture_;
};

TEST_F(ExtraOptionsRestartTest, TheItemIsTheLastOfTheSettingsMenu) {
    auto window = start();
    QAction* item = test::menuItem(*window, QStringLiteral("Настройки"), QStringLiteral("Дополнительно..."));
    ASSERT_NE(item, nullptr);
    // The menu is reached through the parent of the action, which works because the action was
    // created with a widget as its parent.
    auto* menu = qobject_cast<QWidget*>(item->parent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().last(), item);
}

// Each option alone, chosen in the dialog, is written under [Extra] and comes back after a
// restart, in the session and in the dialog.
TEST_F(ExtraOptionsRestartTest, EachOptionIsSavedUnderExtraAndRestored) {
    // The control is looked up by a function, since the window made after the restart has a dialog
    // of its own and the button must be found again there. The section lists all five keys, so a
    // click that also changed another option would fail.
    struct Case {
        const char* name;
        std::function<QAbstractButton*(ExtraOptionsDialog&)> control;
        const char* section;
    };
    const Case cases[] = {
        {"capture date", [](ExtraOptionsDialog& d) -> QAbstractButton* { return d.captureDateButton(); },
         "[Extra]\r\nDateSource=1\r\nUpright=0\r\nKeepMetadata=0\r\nKeepFileTime=0\r\nLossless=0\r\n"},
        {"upright", [](ExtraOptionsDialog& d) -> QAbstractButton* { return d.uprightBox(); },
         "[Extra]\r\nDateSource=0\r\nUpright=1\r\nKeepMetadata=0\r\nKeepFileTime=0\r\nLossless=0\r\n"},
        {"metadata", [](ExtraOptionsDialog& d) -> QAbstractButton* { return d.keepMetadataBox(); },
         "[Extra]\r\nDateSource=0\r\nUpright=0\r\nKeepMetadata=1\r\nKeepFileTime=0\r\nLossless=0\r\n"},
        {"file time", [](ExtraOptionsDialog& d) -> QAbstractButton* { return d.keepFileTimeBox(); },
         "[Extra]\r\nDateSource=0\r\nUpright=0\r\nKeepMetadata=0\r\nKeepFileTime=1\r\nLossless=0\r\n"},
        {"lossless", [](ExtraOptionsDialog& d) -> QAbstractButton* { return d.losslessBox(); },
         "[Extra]\r\nDateSource=0\r\nUpright=0\r\nKeepMetadata=0\r\nKeepFileTime=0\r\nLossless=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts settings.ini back without [Extra]; otherwise the option saved by the previous case
        // would still be on in this one.
        SetUp();
        {
            auto first = start();
            choose(*first, [&](ExtraOptionsDialog& d) { clickBox(c.control(d)); });
            saveSession(*first);
        }
        // The section has to be the end of the file, with one blank line before it.
        EXPECT_TRUE(settingsBytes().endsWith(QByteArray("\r\n\r\n") + c.section)) << settingsBytes().constData();

        auto second = start();
        bool checked = false;
        ExtraOptionsDialog& dialog = *second->optionDialogs().extra;
        // The state is read while the dialog is open and nothing is applied, so the save below
        // still writes what was restored.
        test::whileOpen(
            dialog, [&] { second->showExtraOptionsDialog(); }, [&] { checked = c.control(dialog)->isChecked(); });
        EXPECT_TRUE(checked);
        // Saved again unchanged, the file stays as it is.
        const QByteArray before = settingsBytes();
        saveSession(*second);
        EXPECT_EQ(settingsBytes(), before);
    }
}

// A session that leaves every option off, whether or not it opened the dialog, writes the
// settings file byte for byte as one that never knew of them.
TEST_F(ExtraOptionsRestartTest, AllOffLeavesTheSettingsFileAsBefore) {
    {
        // The reference is the output of a plain save rather than the text from SetUp, because a
        // save may write more keys than were read.
        auto window = start();
        saveSession(*window);
    }
    const QByteArray untouched = settingsBytes();
    EXPECT_FALSE(untouched.contains("Extra"));
    {
        auto window = start();
        // Two clicks turn the option on and off again, so Apply runs with everything off.
        choose(*window, [](ExtraOptionsDialog& d) {
            clickBox(d.uprightBox());
            clickBox(d.uprightBox());
        });
        saveSession(*window);
    }
    EXPECT_EQ(settingsBytes(), untouched);
}

}  // namespace
}  // namespace vm
