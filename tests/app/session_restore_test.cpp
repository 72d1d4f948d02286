/*
 * Checks what a start makes of settings.ini and list.txt and what a close writes back. The tests
 * write both files into a temporary folder, let restoreSession fill a new window, and then look at
 * its workspace, size and status bar. Window size, stamp place and text come back without further
 * conditions, while the list, the picture and the fonts depend on Level and follow one another, so
 * a failure in one leaves out the later ones. The close tests compare the files as bytes, which
 * makes key order and line ends part of what is checked.
 */
#include "app/session_io.h"
#include "core/error.h"
#include "list/list_commands.h"
#include "stamp/regional_format.h"
#include "tests/support/file_fixture.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_pictures.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/main_window.h"
#include "ui/picture_list_view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QCursor>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace vm {
namespace {

// Replaces the former content of the file. The bytes reach the disk when the QFile is destroyed on
// return, so callers can start a window straight after.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Compared byte for byte, so the order of the keys, the empty values and the blank line between
// the sections matter. The place and size in it are the defaults of a window started without
// settings: 35, 40 and 736 x 555.
const QByteArray kFirstClose =
    "[Settings]\r\nFont=\r\nColor=0\r\nFontSize=0\r\nLabelTop=40\r\nLabelLeft=35\r\nImage=\r\nDate=\r\n"
    "DirPath=\r\nDirAdded=\r\nText=\r\nLevel=80\r\nHeight=555\r\nWidth=736\r\n\r\n"
    "[FontStyle]\r\nBold=0\r\nItalic=0\r\nUnderLine=0\r\n";

// A program folder of its own with settings.ini and list.txt as a test writes them.
class SessionRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        picture_ = dir_.filePath(QStringLiteral("photo.jpg"));
        test::writePicture(picture_, 64, 48);
        // The stamp text shows this file time, so the tests can expect "05.03.2007 9:05:08"
        // whenever they run.
        test::setFileTime(picture_, QDateTime(QDate(2007, 3, 5), QTime(9, 5, 8)));
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // The body goes under [Settings] but may open further sections itself, as the tests do with
    // [FontStyle]. The whole file is replaced, so keys from an earlier case do not linger.
    void writeSettings(const QByteArray& settingsBody) {
        writeAll(path("settings.ini"), "[Settings]\r\n" + settingsBody);
    }

    std::unique_ptr<MainWindow> start() {
        auto window = std::make_unique<MainWindow>(std::make_unique<test::ScriptedDialogs>());
        // Has to come before the restore, which already builds the stamp text with this format.
        window->workspace().regionalFormat = RegionalFormat{};  // dd.MM.yyyy, 24-hour
        restoreSession(*window, dir_.path());
        return window;
    }

    QTemporaryDir dir_;
    QString picture_;
};

TEST_F(SessionRestoreTest, FirstStartShowsDefaultValuesAndFirstCloseWritesThemFromScratch) {
    // A list without settings.ini: the start ignores it, and the close then replaces it with an
    // empty file.
    writeAll(path("list.txt"), picture_.toUtf8() + "\r\n");
    auto window = start();
    Workspace& ws = window->workspace();
    EXPECT_EQ(window->size(), QSize(736, 555));
    EXPECT_EQ(ws.list.count(), 0) << "without settings the list is not restored";
    EXPECT_TRUE(ws.preview.picture().isNull());
    EXPECT_TRUE(ws.label.text().isEmpty());
    EXPECT_EQ(ws.label.labelLeft(), 35);
    EXPECT_EQ(ws.label.labelTop(), 40);
    EXPECT_EQ(ws.label.font().font.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(ws.session.level, QStringLiteral("80"));

    saveSession(*window);
    EXPECT_EQ(test::readBytes(path("settings.ini")), kFirstClose);
    EXPECT_EQ(test::readBytes(path("list.txt")), QByteArray());

    // The next start passes the quality check: the stamp font turns black with no explicit
    // height and keeps its face; nothing else appears.
    auto second = start();
    // Font= is stored empty, and an empty name leaves the default face in place instead of
    // clearing it.
    EXPECT_EQ(second->workspace().label.font().font.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(second->workspace().label.font().color, QColor(Qt::black));
    EXPECT_TRUE(second->workspace().label.text().isEmpty());
    saveSession(*second);
    // The second close must write the same bytes, so the black colour set by the restore does not
    // show up as a change.
    EXPECT_EQ(test::readBytes(path("settings.ini")), kFirstClose);
}

TEST_F(SessionRestoreTest, LevelDecidesWhetherTheListPictureAndFontsAreRestored) {
    // A missing or empty Level falls back to 80 and stops the restore of list, picture and fonts.
    // Other values let it go on, even unusable ones: 250 is cut to 100, -5 is kept, "word" reads
    // as 0, and "0x50" is hexadecimal, 5 * 16 = 80.
    struct Case {
        const char* level;
        const char* restoredLevel;
        bool restoresList;
    } cases[] = {
        {nullptr, "80", false}, {"", "80", false},   {"250", "100", true}, {"100", "100", true},
        {"-5", "-5", true},     {"word", "0", true}, {"0x50", "80", true},
    };
    // The second entry names no existing file and still counts, since the list takes lines without
    // looking for the files.
    writeAll(path("list.txt"), picture_.toUtf8() + "\r\nsecond\r\n");
    for (const Case& c : cases) {
        QByteArray body =
            "Width=780\r\nHeight=590\r\nLabelLeft=7\r\nLabelTop=9\r\nFont=Serif\r\nFontSize=20\r\n"
            "Color=255\r\nText=Rome\r\nDate=0\r\nImage=" +
            picture_.toUtf8() + "\r\n";
        // A null level leaves the key out, which is a different input from an empty value.
        if (c.level) body += QByteArray("Level=") + c.level + "\r\n";
        writeSettings(body + "[FontStyle]\r\nBold=1\r\n");
        auto window = start();
        const Workspace& ws = window->workspace();
        SCOPED_TRACE(c.level ? c.level : "(no Level)");
        // From here to the level, the checks hold for every case; those after it depend on
        // restoresList.
        EXPECT_EQ(window->size(), QSize(780, 590));
        EXPECT_EQ(ws.label.labelLeft(), 7);
        EXPECT_EQ(ws.label.labelTop(), 9);
        EXPECT_EQ(ws.session.text, QStringLiteral("Rome"));
        EXPECT_EQ(ws.session.level, QString::fromLatin1(c.restoredLevel));
        EXPECT_EQ(ws.list.count(), c.restoresList ? 2 : 0);
        EXPECT_EQ(!ws.preview.picture().isNull(), c.restoresList);
        EXPECT_EQ(ws.label.font().font.family() == QStringLiteral("Serif"), c.restoresList);
        EXPECT_EQ(ws.label.font().font.bold(), c.restoresList);
        // Without the restore the label stays empty although the session already holds "Rome".
        EXPECT_EQ(ws.label.text(), c.restoresList ? QStringLiteral("05.03.2007 9:05:08 Rome") : QString());
        EXPECT_EQ(ws.list.current(), c.restoresList ? 0 : -1);
    }
}

// The stamp stands where the last session left it; the next picture shown must put it at the same
// fraction of its width, not at its left edge.
TEST_F(SessionRestoreTest, TheNextPictureTakesTheStampsPlaceFromTheRestoredOne) {
    test::writePicture(picture_, 400, 300);
    const QString wider = path("wider.jpg");
    test::writePicture(wider, 800, 300);
    writeAll(path("list.txt"), picture_.toUtf8() + "\r\n" + wider.toUtf8() + "\r\n");
    writeSettings("LabelLeft=100\r\nLabelTop=20\r\nDate=0\r\nLevel=80\r\nImage=" + picture_.toUtf8() + "\r\n");
    auto window = start();
    Workspace& ws = window->workspace();
    // The expected places rest on these widths. The stamp at 100 of 400 is a quarter across, so on
    // a picture 800 wide it belongs at 800 / 4 = 200.
    ASSERT_EQ(ws.preview.width(), 400);
    EXPECT_EQ(ws.label.labelLeft(), 100);

    // Changing the current entry and showing it are separate steps; the preview is loaded by the
    // second.
    ws.list.setCurrent(1);
    showCurrentEntry(ws);
    ASSERT_EQ(ws.preview.width(), 800);
    EXPECT_EQ(ws.label.labelLeft(), 200);
}

TEST_F(SessionRestoreTest, RestoredSizeStaysBetweenTheMinimumAndTheScreen) {
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    // Sizes below 733 x 550, negative ones included, are raised to it, and larger ones are cut to
    // the free area of the screen. 2147483647 is the largest 32-bit int, so adding to it before
    // the cut would overflow. Hexadecimal is read with either prefix: 0x2F0 is 752 and $230 is
    // 560.
    struct Case {
        const char* width;
        const char* height;
        QSize size;
    } cases[] = {
        {"100", "-5", QSize(733, 550)},
        {"100000", "2147483647", screen},
        {"0x2F0", "$230", QSize(752, 560)},
    };
    for (const Case& c : cases) {
        writeSettings(QByteArray("Width=") + c.width + "\r\nHeight=" + c.height + "\r\n");
        EXPECT_EQ(start()->size(), c.size) << c.width << " x " << c.height;
    }
}

TEST_F(SessionRestoreTest, StepsAfterAFailureAreSkipped) {
    // The steps run in the order list, picture, fonts. A missing list stops even a good picture
    // from being shown, and a bad picture keeps the list but stops the fonts. An empty Image is no
    // failure, so the fonts still follow.
    struct Case {
        const char* name;
        QByteArray image;
        int entries;  // list entries after start
        bool listFile;
        bool picture;  // a picture is shown
        bool fontsRestored;
    } cases[] = {
        {"missing list.txt", picture_.toUtf8(), 0, false, false, false},
        {"missing picture", dir_.filePath(QStringLiteral("gone.jpg")).toUtf8(), 1, true, false, false},
        {"picture of unknown type", path("list.txt").toUtf8(), 1, true, false, false},
        {"no picture named", QByteArray(), 1, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the list left by the previous case, which would hide the missing file.
        QFile::remove(path("list.txt"));
        if (c.listFile) writeAll(path("list.txt"), "/somewhere/a.jpg\r\n");
        writeSettings("Level=80\r\nFont=Serif\r\nFontSize=20\r\nDate=1\r\nImage=" + c.image +
                      "\r\n[FontStyle]\r\nItalic=1\r\n");
        auto window = start();
        const Workspace& ws = window->workspace();
        EXPECT_EQ(ws.list.count(), c.entries);
        EXPECT_EQ(!ws.preview.picture().isNull(), c.picture);
        EXPECT_EQ(ws.label.font().font.family() == QStringLiteral("Serif"), c.fontsRestored);
        EXPECT_EQ(ws.dialogFont.font.italic(), c.fontsRestored);
        EXPECT_TRUE(ws.label.text().isEmpty());
    }
}

// What loading the picture at path throws; empty when it loads.
QString loadError(const QString& path) {
    // Loads into a Preview of its own, so no window is touched. Exceptions other than Error pass
    // through and fail the calling test.
    try {
        Preview().load(path);
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

void goIdle() {
    // Runs the event loop for 20 ms, so that pending pointer, focus and status events are handled
    // before a check.
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// Moves the pointer onto the middle of widget.
void pointAt(QWidget* widget) {
    const QPoint middle = widget->rect().center();
    // The real pointer is moved in screen coordinates, and the widget is also sent a move event in
    // its own.
    QCursor::setPos(widget->mapToGlobal(middle));
    QTest::mouseMove(widget, middle);
}

// A current picture that cannot be shown leaves the preview empty; the status bar says why,
// in the words of the load that failed.
TEST_F(SessionRestoreTest, APictureThatCannotBeShownSaysWhyInTheStatusBar) {
    const QString damaged = path("damaged.jpg");
    // The length 6 is given because the bytes contain a zero, at which a plain C string would end.
    writeAll(damaged, QByteArray("\xFF\xD8\xFF\xDB\x00\x43", 6) + QByteArray(40, '\x7F'));
    writeAll(path("notes.txt"), "not a picture\r\n");
    writeAll(path("list.txt"), picture_.toUtf8() + "\r\n");
    struct Case {
        const char* name;
        QString image;
        bool shown;
    } cases[] = {
        {"damaged", damaged, false},
        {"missing", path("gone.jpg"), false},
        {"not a picture", path("notes.txt"), false},
        {"a picture", picture_, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings("Level=80\r\nImage=" + c.image.toUtf8() + "\r\n");
        const QString reason = loadError(c.image);
        // Makes sure that a failing case has a message to compare; otherwise an empty status bar
        // would match an empty reason. For the good picture both must be empty.
        ASSERT_EQ(reason.isEmpty(), c.shown);
        auto window = start();
        EXPECT_EQ(!window->workspace().preview.picture().isNull(), c.shown);
        EXPECT_EQ(window->statusPanel()->text(), reason);
    }
}

// The reason stays while the pointer rests where the window came up under it, even over a
// control with a hint, and goes when the pointer comes to another hint or the user moves to
// another picture.
TEST_F(SessionRestoreTest, TheReasonStaysUntilAnotherHintOrAnotherPicture) {
    const QString damaged = path("damaged.jpg");
    writeAll(damaged, QByteArray("\xFF\xD8\xFF\xDB\x00\x43", 6) + QByteArray(40, '\x7F'));
    writeAll(path("list.txt"), damaged.toUtf8() + "\r\n" + picture_.toUtf8() + "\r\n");
    writeSettings("Level=80\r\nImage=" + damaged.toUtf8() + "\r\n");
    const QString reason = loadError(damaged);
    ASSERT_FALSE(reason.isEmpty());
    // Expected after the key press: the pointer still rests on the list, so its hint takes the
    // place of the reason.
    const QString listHint = QStringLiteral("Список картинок...");

    struct Case {
        const char* name;
        std::function<void(MainWindow&)> act;
        QString shown;
    };
    const Case cases[] = {
        {"the pointer moves within the list",
         [](MainWindow& w) {
             // The pointer stays inside the same widget, so no new hint is due and the reason
             // remains.
             QTest::mouseMove(w.listView()->viewport(), {5, 5});
         },
         reason},
        {"the pointer comes to a toolbar button",
         [](MainWindow& w) { pointAt(test::toolbarButton(w, QStringLiteral("Удалить"))); },
         QStringLiteral("Удалить выбранные картинки...")},
        {"the user moves to the next picture", [](MainWindow& w) { QTest::keyClick(w.listView(), Qt::Key_Down); },
         listHint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built without start(), since the window has to be on screen before the restore to find
        // out where its list lies.
        auto window = std::make_unique<MainWindow>(std::make_unique<test::ScriptedDialogs>());
        // Where the list comes up: the pointer rests there while the restore runs and the
        // window comes up under it.
        window->move(40, 40);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QWidget* list = window->listView()->viewport();
        QCursor::setPos(list->mapToGlobal(list->rect().center()));
        window->hide();
        restoreSession(*window, dir_.path());
        // Checked while the window is still hidden, so a later difference comes from showing it or
        // from the pointer.
        ASSERT_EQ(window->statusPanel()->text(), reason);
        window->show();
        window->activateWindow();
        // The list gets the keyboard focus only in an active window, so the activation is waited
        // for first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->listView()->setFocus();
        goIdle();
        // Confirms that the pointer really is over the list; elsewhere, the reason staying in
        // place would say nothing about hints.
        ASSERT_EQ(QApplication::widgetAt(QCursor::pos()), list);
        EXPECT_EQ(window->statusPanel()->text(), reason);
        c.act(*window);
        goIdle();
        EXPECT_EQ(window->statusPanel()->text(), c.shown);
    }
}

TEST_F(SessionRestoreTest, DateOnlyModeAddsTheShownPictureToAnEmptyList) {
    // Date=1 shows the date alone and adds the restored picture to the empty list; Date=0 also
    // shows the time and leaves the list empty.
    struct Case {
        const char* date;
        int entries;
        const char* text;
    } cases[] = {
        {"0", 0, "05.03.2007 9:05:08 Rome"},
        {"1", 1, "05.03.2007 Rome"},
    };
    // The file must exist even though it is empty, because a missing list ends the restore before
    // the picture.
    writeAll(path("list.txt"), QByteArray());
    for (const Case& c : cases) {
        writeSettings(QByteArray("Level=80\r\nText=Rome\r\nDate=") + c.date + "\r\nImage=" + picture_.toUtf8() +
                      "\r\n");
        auto window = start();
        EXPECT_EQ(window->workspace().list.count(), c.entries) << c.date;
        EXPECT_EQ(window->workspace().label.text(), QString::fromLatin1(c.text));
    }
}

TEST_F(SessionRestoreTest, CloseStoresStylesFromTheFontDialogsFont) {
    writeSettings("Level=80\r\nImage=" + picture_.toUtf8() + "\r\n[FontStyle]\r\nBold=1\r\nItalic=1\r\n");
    writeAll(path("list.txt"), picture_.toUtf8() + "\r\n");
    {
        auto window = start();
        EXPECT_TRUE(window->workspace().label.font().font.bold());
        EXPECT_TRUE(window->workspace().label.font().font.italic());
        saveSession(*window);
    }
    const QByteArray written = test::readBytes(path("settings.ini"));
    // UnderLine was not in the file that was read; the close writes it as 0 from the font.
    EXPECT_TRUE(written.contains("[FontStyle]\r\nBold=1\r\nItalic=1\r\nUnderLine=0\r\n")) << written.constData();

    // A picture that went missing: the fonts keep their initial values, so the close stores no
    // style while the face, size and colour are stored as restored.
    QFile::remove(picture_);
    // list.txt from above is still there, so the restore gets past the list and fails at the
    // picture.
    writeSettings("Level=80\r\nFont=Serif\r\nFontSize=14\r\nColor=255\r\nImage=" + picture_.toUtf8() +
                  "\r\n[FontStyle]\r\nBold=1\r\n");
    {
        auto window = start();
        saveSession(*window);
    }
    const QByteArray again = test::readBytes(path("settings.ini"));
    for (const char* entry : {"Font=Serif\r\n", "FontSize=14\r\n", "Color=255\r\n"})
        EXPECT_TRUE(again.contains(entry)) << again.constData();
    // The file said Bold=1, but the restore did not get as far as the fonts, so the initial 0 is
    // written over it.
    EXPECT_TRUE(again.contains("Bold=0\r\n")) << again.constData();
}

TEST_F(SessionRestoreTest, CloseInAReadOnlyFolderWritesNothingAndSaysNothing) {
    writeSettings("Level=55\r\n");
    writeAll(path("list.txt"), "/a.jpg\r\n");
    const QByteArray settings = test::readBytes(path("settings.ini"));
    auto window = start();
    // The list and the level now differ from the files, so a save that got through would show up
    // as changed bytes.
    window->workspace().list.append(QStringLiteral("/b.jpg"));
    window->workspace().session.level = QStringLiteral("90");
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0555);
    ::chmod(QFile::encodeName(path("settings.ini")).constData(), 0444);
    ::chmod(QFile::encodeName(path("list.txt")).constData(), 0444);
    // The folder mode prevents new files and renames, the file modes prevent writing in place. The
    // folder gets its write permission back right afterwards, because the temporary folder can
    // remove its files only with it.
    saveSession(*window);
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    EXPECT_EQ(test::readBytes(path("settings.ini")), settings);
    EXPECT_EQ(test::readBytes(path("list.txt")), QByteArray("/a.jpg\r\n"));
    // The window holds its dialogs through the base type; the cast gives access to the record of
    // what was shown.
    auto* dialogs = dynamic_cast<test::ScriptedDialogs*>(window->workspace().dialogs);
    ASSERT_NE(dialogs, nullptr);
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

}  // namespace
}  // namespace vm
