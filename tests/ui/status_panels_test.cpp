#include "core/messages.h"
#include "tests/ui/window_fixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

namespace vm::test {
namespace {

using StatusPanelsTest = WindowFixture;

// The status bar at the window's narrowest and at a wide one, with the capture-date note and a
// run's progress shown or not: the hint panel never gets less than half the bar, and runs
// across all of it when the others take a row of their own; every panel shows its whole text;
// none covers another or reaches past the bar.
TEST_F(StatusPanelsTest, StatusBarKeepsTheHintPanelWideAndEveryPanelWhole) {
    struct Case {
        int width;
        bool note;
        bool progress;
        int rows;
    };
    const int narrowest = window_->minimumWidth();
    const Case cases[] = {
        {narrowest, false, false, 1}, {narrowest, false, true, 1}, {narrowest, true, false, 2},
        {narrowest, true, true, 2},   {1300, true, false, 1},      {1300, true, true, 1},
    };
    QLabel* hint = window_->statusPanel();
    QLabel* note = window_->dateNote();
    QProgressBar* progress = window_->progressBar();
    hint->setText(QStringLiteral("Начать процесс преобразования..."));
    progress->setRange(0, 1234);
    progress->setValue(617);
    progress->setFormat(QStringLiteral("617 из 1234, осталось 1:23:45"));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << (c.note ? " note" : "") << (c.progress ? " progress" : ""));
        window_->resize(c.width, 600);
        note->setVisible(c.note);
        progress->setVisible(c.progress);
        goIdle();
        QStatusBar* bar = window_->statusBar();
        ASSERT_EQ(bar->width(), c.width);

        QList<QWidget*> shown{hint};
        if (c.note) shown << note;
        if (c.progress) shown << progress;
        QRect all;
        for (QWidget* panel : shown) {
            SCOPED_TRACE(panel->metaObject()->className());
            const QRect place(panel->mapTo(bar, QPoint()), panel->size());
            EXPECT_TRUE(bar->rect().contains(place)) << "reaches past the bar";
            for (QWidget* other : shown) {
                if (other != panel) {
                    EXPECT_FALSE(place.intersects(QRect(other->mapTo(bar, QPoint()), other->size())));
                }
            }
            EXPECT_GE(panel->height(), panel->sizeHint().height()) << "text cut at the bottom";
            if (panel != hint) {
                EXPECT_GE(panel->width(), panel->sizeHint().width()) << "text cut at the end";
            }
            all |= place;
        }
        EXPECT_GE(hint->width(), bar->width() / 2);
        if (c.rows == 2) {
            EXPECT_EQ(hint->width(), all.width());
        }
        const bool rowOfTheirOwn =
            std::ranges::any_of(shown, [&](QWidget* p) { return p->y() > hint->geometry().bottom(); });
        EXPECT_EQ(rowOfTheirOwn ? 2 : 1, c.rows);
        EXPECT_EQ(note->text(), message::kNoCaptureDate);
    }
}

}  // namespace
}  // namespace vm::test
