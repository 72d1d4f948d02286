/*
 * Makes a choice in the font, format, inscription and compression dialogs of one window, saves the
 * session, and reads the choices back from a second window restored from the same folder. The font
 * comes as a prepared answer of the scripted dialogs, while the other three dialogs are opened and
 * worked with keys and buttons. The values are checked before the save as well, so a difference
 * found later belongs to the save or the restore. Strike-out is the exception: it must be on in
 * the first window and off in the second.
 */
#include "app/session_io.h"
#include "stamp/regional_format.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/option_dialogs_fixture.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace vm {
namespace {

// Whatever is chosen in the option dialogs comes back after a restart, read by the windows
// that start-up makes again, except strike-out, which lasts only until the program ends.
TEST(OptionChoicesRestartTest, ChoicesComeBackAfterARestartExceptStrikeOut) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("photo.jpg"));
    test::writePicture(picture, 64, 48);
    // The file's time supplies the date and time expected in the stamp text further down.
    test::setFileTime(picture, QDateTime(QDate(2007, 3, 5), QTime(9, 5, 8)));
    QFile list(dir.filePath(QStringLiteral("list.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(picture.toUtf8() + "\r\n");
    // Closing flushes the buffered bytes, so the restore finds the whole list on disk.
    list.close();
    QFile settings(dir.filePath(QStringLiteral("settings.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Settings]\r\nLevel=80\r\nDate=1\r\nImage=" + picture.toUtf8() + "\r\n");
    settings.close();

    auto start = [&] {
        auto scripted = std::make_unique<test::ScriptedDialogs>();
        // The raw pointer is taken before the move gives the dialogs away; it lets the test queue
        // answers in them later.
        test::ScriptedDialogs* dialogs = scripted.get();
        auto window = test::mainWindowWithDialogs(std::move(scripted), [&](MainWindow& w) {
            w.workspace().regionalFormat = RegionalFormat{};
            restoreSession(w, dir.path());
        });
        return std::pair{std::move(window), dialogs};
    };

    auto started = start();
    // A plain reference can be captured by the lambdas below, which a structured binding could not
    // before C++20.
    std::unique_ptr<MainWindow>& first = started.first;
    auto& dialogs = started.second;
    Dialogs::FontChoice font;
    font.face = QStringLiteral("DejaVu Serif");
    font.points = 15;
    font.bold = true;
    font.underline = true;
    font.strikeOut = true;
    // The lowest byte is red: 0x336699 gives red 0x99, green 0x66 and blue 0x33, as checked after
    // the restart.
    font.color = 0x336699;
    // The answer has to be queued before chooseStampFont asks for it.
    dialogs->fonts.push_back(font);
    first->chooseStampFont();
    const OptionDialogs& made = first->optionDialogs();
    test::whileOpen(
        *made.format, [&] { first->showFormatDialog(); },
        [&] {
            // The settings start with Date=1; one step up selects entry 0, which adds the time to
            // the date.
            QTest::keyClick(made.format->choiceBox(), Qt::Key_Up);
            made.format->applyButton()->click();
        });
    test::whileOpen(
        *made.inscription, [&] { first->showInscriptionDialog(); },
        [&] {
            test::typeText(made.inscription->field(), QStringLiteral("Рим"));
            made.inscription->applyButton()->click();
        });
    test::whileOpen(
        *made.compression, [&] { first->showCompressionDialog(); },
        [&] {
            // Home takes the bar to its lowest value, expected as 0 after the restart.
            QTest::keyClick(made.compression->scrollBar(), Qt::Key_Home);
            made.compression->applyButton()->click();
        });
    // Without strike-out on at this point, finding it off after the restart would prove nothing.
    ASSERT_TRUE(first->workspace().label.font().font.strikeOut());
    ASSERT_EQ(first->workspace().label.text(), QStringLiteral("05.03.2007 9:05:08 Рим"));
    saveSession(*first);

    auto restarted = start();
    std::unique_ptr<MainWindow>& second = restarted.first;
    const Workspace& ws = second->workspace();
    const QFont& stamp = ws.label.font().font;
    EXPECT_EQ(stamp.family(), QStringLiteral("DejaVu Serif"));
    // 15 points at 96 dots per inch are 15 * 96 / 72 = 20 pixels.
    EXPECT_EQ(stamp.pixelSize(), 20);
    EXPECT_TRUE(stamp.bold());
    EXPECT_FALSE(stamp.italic());
    EXPECT_TRUE(stamp.underline());
    EXPECT_FALSE(stamp.strikeOut());
    EXPECT_FALSE(ws.dialogFont.font.strikeOut());
    EXPECT_EQ(ws.label.font().color, QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(ws.label.text(), QStringLiteral("05.03.2007 9:05:08 Рим"));
    // -1 is no valid index, so the check fails if the lambda that reads the box does not run.
    int format = -1;
    FormatDialog& formatDialog = *second->optionDialogs().format;
    test::whileOpen(
        formatDialog, [&] { second->showFormatDialog(); }, [&] { format = formatDialog.choiceBox()->currentIndex(); });
    EXPECT_EQ(format, 0);
    // Read without opening the dialog: the restore itself has to fill the field.
    EXPECT_EQ(second->optionDialogs().inscription->field()->text(), QStringLiteral("Рим"));
    int level = -1;
    CompressionDialog& compression = *second->optionDialogs().compression;
    test::whileOpen(
        compression, [&] { second->showCompressionDialog(); }, [&] { level = compression.scrollBar()->value(); });
    EXPECT_EQ(level, 0);
}

}  // namespace
}  // namespace vm
