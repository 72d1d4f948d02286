#include "tests/batch/batch_fixture.h"

namespace vm::testing {
namespace {

using BatchStartTest = BatchTest;

TEST_F(BatchStartTest, RefusesWithTheFirstFailingTestAndStartsNothing) {
    struct Case {
        const char* what;
        int entries;
        bool dirPath;
        const char* message;
    };
    const QString a = Source(QStringLiteral("a.jpg"), 10);
    const QString b = Source(QStringLiteral("b.jpg"), 20);
    for (const Case& c : {Case{"empty list", 0, true, "Вы не выбрали картинки!"},
                          Case{"empty list, no folder", 0, false, "Вы не выбрали картинки!"},
                          Case{"two entries, no folder", 2, false, "Вы не указали папку для сохранения картинок!"},
                          Case{"one entry, no folder", 1, false, "Вы не указали папку для сохранения картинок!"},
                          Case{"one entry", 1, true, "Вы выбрали только одну картинку!"}}) {
        SCOPED_TRACE(c.what);
        SetList(QStringList({a, b}).mid(0, c.entries), 0, {0});
        ws.session.DirPath = c.dirPath ? out : QString();
        ws.session.BatchIndex = 5;
        dialogs.shown.clear();

        run.StartBatch();

        EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("warn: ") + QString::fromUtf8(c.message)});
        EXPECT_TRUE(Idle());
        EXPECT_EQ(ws.session.BatchIndex, 5);
        EXPECT_EQ(yields, 0);
        EXPECT_TRUE(FolderNames(out).isEmpty());
    }
}

TEST_F(BatchStartTest, ChoosingTheOutputFolderKeepsTheOldOneWhenCancelled) {
    const QString other = MakeFolder(QStringLiteral("other"));
    run.ChooseOutputFolder();
    EXPECT_EQ(ws.session.DirPath, out);
    dialogs.folders.push_back(other);
    run.ChooseOutputFolder();
    EXPECT_EQ(ws.session.DirPath, other);
    EXPECT_EQ(dialogs.shown, QStringList(2, QStringLiteral("folder: Выберите папку для сохранения картинок")));
    EXPECT_TRUE(Idle());
}

// Selection plays no part; the run starts by showing the entry the user had current.
TEST_F(BatchStartTest, CompleteRunWritesEveryEntryOnceInOrderAsJpg) {
    const QStringList sources = {Source(QStringLiteral("a.jpg"), 64, 48), Source(QStringLiteral("b.bmp"), 80, 60),
                                 Source(QStringLiteral("c.jpeg"), 30, 20)};
    const QStringList outputs = {Output(QStringLiteral("a.jpg")), Output(QStringLiteral("b.jpg")),
                                 Output(QStringLiteral("c.jpg"))};
    SetList(sources, 1, {1});
    onYield = [&](int yield) {
        const int index = yield - 1;
        if (yield == 1) {
            EXPECT_EQ(ws.session.CurrentPicture, sources[1]);
        }
        EXPECT_EQ(ws.list.current(), index);
        EXPECT_TRUE(ws.session.Running);
        EXPECT_FALSE(run.startVisible());
        EXPECT_TRUE(run.stopVisible());
        for (int i = 0; i < outputs.size(); ++i) EXPECT_EQ(QFileInfo::exists(outputs[i]), i < index) << yield;
    };

    run.StartBatch();

    EXPECT_EQ(dialogs.shown, QStringList{kDone});
    EXPECT_TRUE(Idle());
    EXPECT_EQ(yields, 3);
    EXPECT_EQ(batchIndexAtYield, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(ws.session.BatchIndex, 2);
    EXPECT_EQ(WrittenAfterCompleteRun(), sources);
    EXPECT_EQ(FolderNames(out), QSet<QString>({"a.jpg", "b.jpg", "c.jpg"}));
    for (int i = 0; i < outputs.size(); ++i) EXPECT_EQ(PictureSize(outputs[i]), PictureSize(sources[i])) << i;
}

TEST_F(BatchStartTest, SameBaseNameWritesOneFileTheLaterEntryWins) {
    const QString bmp = Source(QStringLiteral("a.bmp"), 40, 30);
    const QString jpeg = Source(QStringLiteral("a.jpeg"), 50, 40);
    SetList({bmp, jpeg}, 0);
    onYield = [&](int yield) {
        if (yield == 2) {
            EXPECT_EQ(PictureSize(Output(QStringLiteral("a.jpg"))), QSize(40, 30));
        }
    };

    run.StartBatch();

    EXPECT_EQ(dialogs.shown, QStringList{kDone});
    EXPECT_EQ(FolderNames(out), QSet<QString>{"a.jpg"});
    EXPECT_EQ(PictureSize(Output(QStringLiteral("a.jpg"))), QSize(50, 40));
}

TEST_F(BatchStartTest, StopInTheFirstYieldWritesOnlyTheFirstPicture) {
    SetList({Source(QStringLiteral("a.jpg"), 10), Source(QStringLiteral("b.jpg"), 20), Source(QStringLiteral("c.jpg"), 30)},
            0);
    onYield = [&](int) {
        run.StopBatch();
        EXPECT_TRUE(Idle());
        EXPECT_TRUE(dialogs.shown.isEmpty());
    };

    run.StartBatch();

    EXPECT_EQ(yields, 1);
    EXPECT_EQ(dialogs.shown, QStringList{kDone});
    EXPECT_EQ(FolderNames(out), QSet<QString>{"a.jpg"});
    EXPECT_EQ(ws.session.BatchIndex, 0);
    EXPECT_TRUE(Idle());
}

TEST_F(BatchStartTest, TimerTickShowsStartAndHidesStopOnlyWhenNotRunning) {
    SetList({Source(QStringLiteral("a.jpg"), 10), Source(QStringLiteral("b.jpg"), 20)}, 0);
    run.RunButtonsTick();
    EXPECT_TRUE(Idle());
    onYield = [&](int yield) {
        if (yield == 1) {
            run.RunButtonsTick();
            EXPECT_TRUE(run.startVisible());
            EXPECT_TRUE(run.stopVisible());
        } else {
            EXPECT_TRUE(run.startVisible()) << "shown by the first tick until the run ends";
            EXPECT_TRUE(run.stopVisible());
        }
    };

    run.StartBatch();

    EXPECT_TRUE(Idle());
    run.RunButtonsTick();
    EXPECT_TRUE(Idle());
}

// A second Start inside a yield runs to its own end; the outer pass then writes the entry
// the inner run left current and ends with a second message.
TEST_F(BatchStartTest, StartInsideAYieldRunsANestedRunThenTheOuterRunEnds) {
    const QStringList sources = {Source(QStringLiteral("a.jpg"), 10), Source(QStringLiteral("b.jpg"), 20),
                                 Source(QStringLiteral("c.jpg"), 30)};
    SetList(sources, 0);
    onYield = [&](int yield) {
        if (yield != 1) return;
        run.RunButtonsTick();
        run.StartBatch();
        EXPECT_EQ(dialogs.shown, QStringList{kDone});
        EXPECT_FALSE(ws.session.Running);
        // What the outer pass writes from here on shows up again.
        QFile::remove(Output(QStringLiteral("a.jpg")));
        QFile::remove(Output(QStringLiteral("c.jpg")));
    };

    run.StartBatch();

    EXPECT_EQ(dialogs.shown, QStringList({kDone, kDone}));
    EXPECT_EQ(batchIndexAtYield, std::vector<int>({0, 0, 1, 2}));
    EXPECT_EQ(FolderNames(out), QSet<QString>({"b.jpg", "c.jpg"}));
    EXPECT_EQ(ws.session.BatchIndex, 2);
    EXPECT_EQ(ws.session.CurrentPicture, sources[2]);
    EXPECT_TRUE(Idle());
}

}  // namespace
}  // namespace vm::testing
