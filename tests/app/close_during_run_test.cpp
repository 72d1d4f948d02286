#include "app/session_io.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_pictures.h"
#include "ui/main_window.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

namespace vm {
namespace {

// A close while a picture of a run is being stamped writes both files with the state of that
// moment, lets the picture in progress be written whole, starts no other, and ends the program
// without a word about the run.
TEST(CloseDuringRun, WritesTheFilesFinishesThePictureInProgressAndEnds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkdir(out));
    QStringList pictures;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        pictures << dir.filePath(QString::fromLatin1(name));
        test::writePicture(pictures.back(), 1200, 900);
    }

    auto owned = std::make_unique<test::ScriptedDialogs>();
    test::ScriptedDialogs& dialogs = *owned;
    MainWindow window(std::move(owned));
    restoreSession(window, dir.path());
    window.onClose = [&window] { saveSession(window); };
    Workspace& ws = window.workspace();
    ws.list.setEntries(pictures);
    ws.session.dirPath = out;
    ws.session.currentPicture = pictures[1];  // the picture shown when the run starts

    bool settingsWrittenDuringRun = false;
    QString pictureAtClose;
    // The run lets the window handle its events before the first picture; a close posted then
    // comes while that picture is stamped.
    QObject::connect(&window.batch(), &BatchRun::progressed, &window, [&](int done) {
        if (done != 0) return;
        QTimer::singleShot(0, &window, [&] {
            QTimer::singleShot(0, &window, [&] {
                ASSERT_TRUE(window.batch().isRunning());
                window.close();
                pictureAtClose = ws.session.currentPicture;
                settingsWrittenDuringRun = QFileInfo::exists(dir.filePath(QStringLiteral("settings.ini")));
            });
        });
    });
    window.startBatch();
    QEventLoop afterRun;
    EXPECT_EQ(afterRun.exec(), -1) << "the program is told to end once the run has returned";
    // Let later tests in this process run event loops again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    EXPECT_TRUE(settingsWrittenDuringRun);
    EXPECT_EQ(pictureAtClose, pictures[0]);
    QFile settings(dir.filePath(QStringLiteral("settings.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("Image=" + pictureAtClose.toUtf8() + "\r\n"));
    QFile list(dir.filePath(QStringLiteral("list.txt")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll().count('\n'), 3);
    EXPECT_EQ(QImage(out + QStringLiteral("/a.jpg")).size(), QSize(1200, 900));
    for (const char* name : {"b.jpg", "c.jpg"})
        EXPECT_FALSE(QFileInfo::exists(out + u'/' + QString::fromLatin1(name))) << name;
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.jpg")});
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'|').toStdString();
}

}  // namespace
}  // namespace vm
