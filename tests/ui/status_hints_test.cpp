#include "tests/support/temp_pictures.h"
#include "tests/ui/window_fixture.h"
#include "ui/picture_list_view.h"
#include "ui/preview_area.h"
#include "ui/toolbar.h"

#include <QCursor>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolTip>

namespace vm::test {
namespace {

class StatusHintsTest : public WindowFixture {
protected:
    // Rests the pointer on the middle of widget and lets the program go idle.
    void restOn(QWidget* widget) {
        moveOnto(widget);
        goIdle();
    }

    // Moves the pointer onto the middle of widget, and no more.
    static void moveOnto(QWidget* widget) {
        const QPoint middle = widget->rect().center();
        QCursor::setPos(widget->mapToGlobal(middle));
        QTest::mouseMove(widget, middle);
    }

    QString panel() const { return window_->statusPanel()->text(); }

    // Four small pictures on the list and an output folder, for a run of four pictures.
    void listPicturesForARun() {
        ASSERT_TRUE(dir_.isValid());
        QStringList pictures;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
            pictures << dir_.filePath(QString::fromLatin1(name));
            writePicture(pictures.last(), 16, 12);
        }
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("out")));
        window_->workspace().list.setEntries(pictures);
        window_->workspace().session.dirPath = dir_.filePath(QStringLiteral("out"));
    }

    PictureButton* button(const QString& word) const {
        for (PictureButton* b : window_->findChildren<PictureButton*>())
            if (b->text() == word) return b;
        return nullptr;
    }

    QTemporaryDir dir_;
};

TEST_F(StatusHintsTest, ShowsTheHintOfTheControlUnderThePointerOrItsNearestHolder) {
    restOn(button(QStringLiteral("Удалить")));
    EXPECT_EQ(panel(), QStringLiteral("Удалить выбранные картинки..."));
    // The pointer is over the list's viewport, which has no hint of its own.
    restOn(window_->listView()->viewport());
    EXPECT_EQ(panel(), QStringLiteral("Список картинок..."));
    restOn(window_->previewArea()->viewport());
    EXPECT_EQ(panel(), QString());
    restOn(button(QStringLiteral("Начать")));
    EXPECT_EQ(panel(), QStringLiteral("Начать процесс преобразования..."));
}

// A batch run handles input once per picture and never goes idle until it ends; the hint
// follows the pointer all the same.
TEST_F(StatusHintsTest, FollowsThePointerDuringARun) {
    ASSERT_NO_FATAL_FAILURE(listPicturesForARun());

    // Where the pointer goes after each picture, and the hint shown when the next one is done.
    QWidget* const path[] = {window_->listView()->viewport(), button(QStringLiteral("Удалить")),
                             window_->previewArea()->viewport()};
    QStringList seen;
    QObject::connect(&window_->batch(), &BatchRun::progressed, window_.get(), [&](int done, int, qint64) {
        if (done > 1) seen << panel();
        if (done >= 1 && done <= 3) moveOnto(path[done - 1]);
    });
    restOn(button(QStringLiteral("Начать")));
    ASSERT_EQ(panel(), QStringLiteral("Начать процесс преобразования..."));
    window_->startBatch();
    EXPECT_EQ(seen, (QStringList{"Список картинок...", "Удалить выбранные картинки...", ""}));
}

// A control hidden during a run under a pointer at rest gives way to the one that takes its
// place, and the hint follows without the pointer moving.
TEST_F(StatusHintsTest, FollowsTheControlsUnderAPointerAtRestDuringARun) {
    ASSERT_NO_FATAL_FAILURE(listPicturesForARun());

    QString last;
    QObject::connect(&window_->batch(), &BatchRun::progressed, window_.get(), [&](int done, int, qint64) {
        if (done == 1) window_->startButton()->hide();
        last = panel();
    });
    restOn(window_->startButton());
    window_->startBatch();
    // "О проекте" moved into Start's place, under the pointer.
    EXPECT_EQ(last, QStringLiteral("Информация о программе..."));
}

TEST_F(StatusHintsTest, IsEmptyWhileAMenuIsInUse) {
    restOn(button(QStringLiteral("О проекте")));
    ASSERT_EQ(panel(), QStringLiteral("Информация о программе..."));
    bar()->setActiveAction(barItem(QStringLiteral("Файл")));
    ASSERT_NE(openMenu(), nullptr);
    // The pointer stays on the button, beside the drop-down.
    ASSERT_FALSE(openMenu()->geometry().contains(QCursor::pos()));
    openMenu()->setActiveAction(menuItem(QStringLiteral("Файл"), QStringLiteral("&Cохранить как...")));
    goIdle();
    EXPECT_EQ(panel(), QString());
    openMenu()->close();
    goIdle();
    EXPECT_EQ(panel(), QStringLiteral("Информация о программе..."));
}

TEST_F(StatusHintsTest, QtsOwnStatusTipsStayOffTheStatusBar) {
    // Entering a control that has a status tip makes Qt post it as a status bar message, which
    // would hide the hint panel.
    QTest::mouseMove(button(QStringLiteral("Добавить")), QPoint(32, 32));
    QTest::mouseMove(window_->listView()->viewport(), QPoint(10, 10));
    EXPECT_EQ(window_->statusBar()->currentMessage(), QString());
    EXPECT_TRUE(window_->statusPanel()->isVisible());
}

TEST_F(StatusHintsTest, NoTooltipShowsAnywhereInTheWindow) {
    // Even a control that is given a tooltip shows none: hints go to the status bar only.
    window_->listView()->setToolTip(QStringLiteral("tip"));
    button(QStringLiteral("Добавить"))->setToolTip(QStringLiteral("tip"));
    QList<QWidget*> widgets = window_->findChildren<QWidget*>();
    widgets << window_.get();
    for (QWidget* widget : widgets) {
        if (!widget->isVisible()) continue;
        const QPoint middle = widget->rect().center();
        QHelpEvent tip(QEvent::ToolTip, middle, widget->mapToGlobal(middle));
        QCoreApplication::sendEvent(widget, &tip);
        ASSERT_FALSE(QToolTip::isVisible()) << widget->metaObject()->className();
    }
}

}  // namespace
}  // namespace vm::test
