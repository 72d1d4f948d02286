#include "app/session_io.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_pictures.h"
#include "ui/main_window.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

namespace vm {
namespace {

// A close while a run is going writes both files with the state of that moment; the run
// carries on to its end.
TEST(CloseDuringRun, WritesTheFilesAtOnceAndTheRunFinishes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkdir(out));
    QStringList pictures;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        pictures << dir.filePath(QString::fromLatin1(name));
        test::writePicture(pictures.back(), 40, 30);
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
    QTimer::singleShot(0, &window, [&] {
        ASSERT_TRUE(window.batch().isRunning());
        window.close();
        pictureAtClose = ws.session.currentPicture;
        settingsWrittenDuringRun = QFileInfo::exists(dir.filePath(QStringLiteral("settings.ini")));
    });
    // The completion message is a modal dialog with an event loop of its own: it must still
    // work after the close.
    int messageLoopResult = 1;
    dialogs.onMessage = [&] {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
        messageLoopResult = loop.exec();
    };
    window.startBatch();
    EXPECT_EQ(messageLoopResult, 7) << "the close ended the event loops before the run did";
    QEventLoop afterRun;
    EXPECT_EQ(afterRun.exec(), -1) << "the program is told to end once the run has returned";
    // Let later tests in this process run event loops again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    EXPECT_TRUE(settingsWrittenDuringRun);
    EXPECT_EQ(pictureAtClose, pictures[1]);
    QFile settings(dir.filePath(QStringLiteral("settings.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("Image=" + pictureAtClose.toUtf8() + "\r\n"));
    QFile list(dir.filePath(QStringLiteral("list.txt")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll().count('\n'), 3);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        EXPECT_TRUE(QFileInfo::exists(out + u'/' + QString::fromLatin1(name))) << name;
    EXPECT_EQ(dialogs.shown.last(), QStringLiteral("inform: Успешно завершено!"));
}

}  // namespace
}  // namespace vm
