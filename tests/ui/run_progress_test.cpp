#include "core/messages.h"
#include "tests/support/temp_pictures.h"
#include "tests/ui/main_window_fixture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

namespace vm::test {
namespace {

class RunProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QStringList pictures;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            pictures << dir_.filePath(QString::fromLatin1(name));
            writePicture(pictures.last(), 16, 12);
        }
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("out")));
        window_ = mainWindowWithDialogs(std::make_unique<ScriptedDialogs>());
        window_->show();
        window_->workspace().list.setEntries(pictures);
        window_->workspace().session.dirPath = dir_.filePath(QStringLiteral("out"));
        window_->statusPanel()->setText(QStringLiteral("hint"));
        // Connected after the window, so each report sees the bar as the window left it.
        QObject::connect(&window_->batch(), &BatchRun::progressed, [this](int done, int, qint64) {
            QProgressBar* bar = window_->progressBar();
            seen_ << (bar->isVisible() ? bar->text().section(u',', 0, 0) : QStringLiteral("hidden"));
            hintKept_ = hintKept_ && window_->statusPanel()->isVisible() &&
                        window_->statusPanel()->text() == QStringLiteral("hint");
            if (onReport_) onReport_(done);
        });
    }

    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> window_;
    QStringList seen_;
    bool hintKept_ = true;
    std::function<void(int)> onReport_;
};

TEST_F(RunProgressTest, ShownWhileRunningBesideTheHintsAndGoneAtTheEnd) {
    EXPECT_FALSE(window_->progressBar()->isVisible());
    window_->startBatch();
    EXPECT_EQ(seen_, (QStringList{"0 из 3", "1 из 3", "2 из 3", "3 из 3"}));
    EXPECT_TRUE(hintKept_);
    EXPECT_FALSE(window_->progressBar()->isVisible());
}

// Stop ends the run before its next picture; the bar goes with the run, and the window is
// idle again.
TEST_F(RunProgressTest, GoneWhenStopped) {
    onReport_ = [this](int done) {
        if (done == 1) window_->stopBatch();
    };
    window_->startBatch();
    EXPECT_EQ(seen_, (QStringList{"0 из 3", "1 из 3"}));
    EXPECT_FALSE(window_->progressBar()->isVisible());
    EXPECT_FALSE(window_->batch().isRunning());
}

// With the blocks kept, a picture that had to be encoded whole says so in the status bar once
// it is written.
TEST_F(RunProgressTest, APictureEncodedWholeIsToldInTheStatusBar) {
    const QString bitmap = dir_.filePath(QStringLiteral("d.bmp"));
    writePicture(bitmap, 16, 12);
    Workspace& ws = window_->workspace();
    ws.session.lossless = true;
    ws.list.setEntries({ws.list.at(0), bitmap});
    QStringList shown;
    onReport_ = [this, &shown](int) { shown << window_->statusPanel()->text(); };
    window_->startBatch();
    const QString note =
        message::encodedWhole(dir_.filePath(QStringLiteral("out/d.jpg")), message::kBlocksSourceNotJpeg);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_NE(shown[1], note);
    EXPECT_EQ(shown[2], note);
}

}  // namespace
}  // namespace vm::test
