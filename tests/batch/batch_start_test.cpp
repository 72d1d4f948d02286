#include "tests/batch/batch_fixture.h"

namespace vm::test {
namespace {

using BatchStartTest = BatchTest;

TEST_F(BatchStartTest, RefusesWithTheFirstFailingTestAndStartsNothing) {
    struct Case {
        const char* what;
        int entries;
        bool dirPath;
        const char* message;
    };
    const QString a = source(QStringLiteral("a.jpg"), 10);
    const QString b = source(QStringLiteral("b.jpg"), 20);
    // A finished run leaves its index at its last entry; a refused start must not reset it.
    setList({a, b}, 0);
    ws_.session.dirPath = makeFolder(QStringLiteral("earlier run"));
    run_.startBatch();
    const int indexBefore = run_.batchIndex();
    ASSERT_EQ(indexBefore, 1);
    yields_ = 0;
    for (const Case& c : {Case{"empty list", 0, true, "Вы не выбрали картинки!"},
                          Case{"empty list, no folder", 0, false, "Вы не выбрали картинки!"},
                          Case{"two entries, no folder", 2, false, "Вы не указали папку для сохранения картинок!"},
                          Case{"one entry, no folder", 1, false, "Вы не указали папку для сохранения картинок!"},
                          Case{"one entry", 1, true, "Вы выбрали только одну картинку!"}}) {
        SCOPED_TRACE(c.what);
        setList(QStringList({a, b}).mid(0, c.entries), 0, {0});
        ws_.session.dirPath = c.dirPath ? out_ : QString();
        dialogs_.shown.clear();

        run_.startBatch();

        EXPECT_EQ(dialogs_.shown, QStringList{QStringLiteral("warn: ") + QString::fromUtf8(c.message)});
        EXPECT_TRUE(idle());
        EXPECT_EQ(run_.batchIndex(), indexBefore);
        EXPECT_EQ(yields_, 0);
        EXPECT_TRUE(folderNames(out_).isEmpty());
    }
}

TEST_F(BatchStartTest, ChoosingTheOutputFolderKeepsTheOldOneWhenCancelled) {
    const QString other = makeFolder(QStringLiteral("other"));
    run_.chooseOutputFolder();
    EXPECT_EQ(ws_.session.dirPath, out_);
    dialogs_.folders.push_back(other);
    run_.chooseOutputFolder();
    EXPECT_EQ(ws_.session.dirPath, other);
    EXPECT_EQ(dialogs_.shown, QStringList(2, QStringLiteral("folder: Выберите папку для сохранения картинок")));
    EXPECT_TRUE(idle());
}

// Selection plays no part; the run starts by showing the entry the user had current.
TEST_F(BatchStartTest, CompleteRunWritesEveryEntryOnceInOrderAsJpg) {
    const QStringList sources = {source(QStringLiteral("a.jpg"), 64, 48), source(QStringLiteral("b.bmp"), 80, 60),
                                 source(QStringLiteral("c.jpeg"), 30, 20)};
    const QStringList outputs = {output(QStringLiteral("a.jpg")), output(QStringLiteral("b.jpg")),
                                 output(QStringLiteral("c.jpg"))};
    setList(sources, 1, {1});
    onYield_ = [&](int yield) {
        const int index = yield - 1;
        if (yield == 1) {
            EXPECT_EQ(ws_.session.currentPicture, sources[1]);
        }
        EXPECT_EQ(ws_.list.current(), index);
        EXPECT_TRUE(run_.isRunning());
        EXPECT_FALSE(run_.startVisible());
        EXPECT_TRUE(run_.stopVisible());
        for (int i = 0; i < outputs.size(); ++i) EXPECT_EQ(QFileInfo::exists(outputs[i]), i < index) << yield;
    };

    run_.startBatch();

    EXPECT_EQ(dialogs_.shown, QStringList{kDone});
    EXPECT_TRUE(idle());
    EXPECT_EQ(yields_, 3);
    EXPECT_EQ(batchIndexAtYield_, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(run_.batchIndex(), 2);
    EXPECT_EQ(writtenAfterCompleteRun(), sources);
    EXPECT_EQ(folderNames(out_), QSet<QString>({"a.jpg", "b.jpg", "c.jpg"}));
    for (int i = 0; i < outputs.size(); ++i) EXPECT_EQ(pictureSize(outputs[i]), pictureSize(sources[i])) << i;
}

TEST_F(BatchStartTest, SameBaseNameWritesOneFileTheLaterEntryWins) {
    const QString bmp = source(QStringLiteral("a.bmp"), 40, 30);
    const QString jpeg = source(QStringLiteral("a.jpeg"), 50, 40);
    setList({bmp, jpeg}, 0);
    onYield_ = [&](int yield) {
        if (yield == 2) {
            EXPECT_EQ(pictureSize(output(QStringLiteral("a.jpg"))), QSize(40, 30));
        }
    };

    run_.startBatch();

    EXPECT_EQ(dialogs_.shown, QStringList{kDone});
    EXPECT_EQ(folderNames(out_), QSet<QString>{"a.jpg"});
    EXPECT_EQ(pictureSize(output(QStringLiteral("a.jpg"))), QSize(50, 40));
}

TEST_F(BatchStartTest, StopInTheFirstYieldWritesOnlyTheFirstPicture) {
    setList(
        {source(QStringLiteral("a.jpg"), 10), source(QStringLiteral("b.jpg"), 20), source(QStringLiteral("c.jpg"), 30)},
        0);
    onYield_ = [&](int) {
        run_.stopBatch();
        EXPECT_TRUE(idle());
        EXPECT_TRUE(dialogs_.shown.isEmpty());
    };

    run_.startBatch();

    EXPECT_EQ(yields_, 1);
    EXPECT_EQ(dialogs_.shown, QStringList{kDone});
    EXPECT_EQ(folderNames(out_), QSet<QString>{"a.jpg"});
    EXPECT_EQ(run_.batchIndex(), 0);
    EXPECT_TRUE(idle());
}

TEST_F(BatchStartTest, SettlingShowsStartAndHidesStopOnlyWhenNotRunning) {
    setList({source(QStringLiteral("a.jpg"), 10), source(QStringLiteral("b.jpg"), 20)}, 0);
    run_.settleButtons();
    EXPECT_TRUE(idle());
    onYield_ = [&](int yield) {
        if (yield == 1) {
            run_.settleButtons();
            EXPECT_TRUE(run_.startVisible());
            EXPECT_TRUE(run_.stopVisible());
        } else {
            EXPECT_TRUE(run_.startVisible()) << "shown by the first tick until the run ends";
            EXPECT_TRUE(run_.stopVisible());
        }
    };

    run_.startBatch();

    EXPECT_TRUE(idle());
    run_.settleButtons();
    EXPECT_TRUE(idle());
}

// A second Start inside a yield runs to its own end; the outer pass then writes the entry
// the inner run left current and ends with a second message.
TEST_F(BatchStartTest, StartInsideAYieldRunsANestedRunThenTheOuterRunEnds) {
    const QStringList sources = {source(QStringLiteral("a.jpg"), 10), source(QStringLiteral("b.jpg"), 20),
                                 source(QStringLiteral("c.jpg"), 30)};
    setList(sources, 0);
    onYield_ = [&](int yield) {
        if (yield != 1) return;
        run_.settleButtons();
        run_.startBatch();
        EXPECT_EQ(dialogs_.shown, QStringList{kDone});
        EXPECT_FALSE(run_.isRunning());
        // What the outer pass writes from here on shows up again.
        QFile::remove(output(QStringLiteral("a.jpg")));
        QFile::remove(output(QStringLiteral("c.jpg")));
    };

    run_.startBatch();

    EXPECT_EQ(dialogs_.shown, QStringList({kDone, kDone}));
    EXPECT_EQ(batchIndexAtYield_, std::vector<int>({0, 0, 1, 2}));
    EXPECT_EQ(folderNames(out_), QSet<QString>({"b.jpg", "c.jpg"}));
    EXPECT_EQ(run_.batchIndex(), 2);
    EXPECT_EQ(ws_.session.currentPicture, sources[2]);
    EXPECT_TRUE(idle());
}

}  // namespace
}  // namespace vm::test
