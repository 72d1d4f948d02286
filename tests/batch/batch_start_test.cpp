/*
 * Runs whole batches through the shared fixture and checks what the user is told and which
 * pictures reach the output folder. A test of a run fills the list, may set onYield_ to look or
 * act in mid-run, and calls startBatch(), which returns once the run is over. The results are then
 * read from the dialogs recorded in dialogs_, the files in out_ and the fixture's counters. These
 * records pile up over a test, so one that starts several runs clears those it wants to compare
 * afresh.
 */
#include "core/atomic_file.h"
#include "core/messages.h"
#include "tests/batch/batch_fixture.h"

namespace vm::test {
namespace {

using BatchStartTest = BatchTest;

TEST_F(BatchStartTest, RefusesWithTheFirstFailingTestAndStartsNothing) {
    struct Case {
        const char* what;
        int entries;
        QString dirPath;
        QString message;
    };
    const QString a = source(QStringLiteral("a.jpg"), 10);
    const QString b = source(QStringLiteral("b.jpg"), 20);
    const QString missing = out_ + QStringLiteral("/missing");
    const QString readOnly = makeFolder(QStringLiteral("read-only"));
    // Read and execute stay set, so the folder can still be listed below; the missing write bit is
    // the sole reason for refusal.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    // The pairs that break two rules pin the order of the tests. An empty list with no folder
    // reports the list, and one entry with no folder reports the folder, so the order is empty
    // list, missing folder name, single entry, then the state of the folder on disk.
    const Case cases[] = {
        {"empty list", 0, out_, QStringLiteral("Вы не выбрали картинки!")},
        {"empty list, no folder", 0, {}, QStringLiteral("Вы не выбрали картинки!")},
        {"two entries, no folder", 2, {}, QStringLiteral("Вы не указали папку для сохранения картинок!")},
        {"one entry, no folder", 1, {}, QStringLiteral("Вы не указали папку для сохранения картинок!")},
        {"one entry", 1, out_, QStringLiteral("Вы выбрали только одну картинку!")},
        {"output folder missing", 2, missing, message::outputFolderMissing(missing)},
        {"output folder is a file", 2, a, message::outputFolderMissing(a)},
        {"output folder read-only", 2, readOnly, message::outputFolderNotWritable(readOnly, message::kFolderReadOnly)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the first 0, 1 or 2 of the two sources, so each case differs in count alone.
        setList(QStringList({a, b}).mid(0, c.entries), 0, {0});
        ws_.session.dirPath = c.dirPath;
        dialogs_.shown.clear();
        yields_ = 0;

        run_.startBatch();

        // The whole record is compared, so a second dialog after the first refusal would fail the
        // case too.
        EXPECT_EQ(dialogs_.shown, QStringList{QStringLiteral("warn: ") + c.message});
        EXPECT_TRUE(idle());
        // No yield means the refusal came before the run reached its first picture.
        EXPECT_EQ(yields_, 0);
        EXPECT_TRUE(folderNames(out_).isEmpty());
        EXPECT_TRUE(folderNames(readOnly).isEmpty());
    }
}

TEST_F(BatchStartTest, ChoosingTheOutputFolderKeepsTheOldOneWhenCancelled) {
    const QString other = makeFolder(QStringLiteral("other"));
    // No answer is queued in dialogs_.folders yet, so this call stands for a cancelled dialog; the
    // next one gets the queued folder.
    run_.chooseOutputFolder();
    EXPECT_EQ(ws_.session.dirPath, out_);
    dialogs_.folders.push_back(other);
    run_.chooseOutputFolder();
    EXPECT_EQ(ws_.session.dirPath, other);
    // The two equal strings show that the cancelled call opened the dialog as well.
    EXPECT_EQ(dialogs_.shown, QStringList(2, QStringLiteral("folder: Выберите папку для сохранения картинок")));
    EXPECT_TRUE(idle());
}

// Selection and the entry the user had current play no part; the window ends on the last
// picture, shown with its own stamp.
TEST_F(BatchStartTest, CompleteRunWritesEveryEntryOnceInOrderAsJpg) {
    // The sizes all differ, so each output can be matched to its source, and the .bmp and .jpeg
    // names show that the extension becomes .jpg.
    const QStringList sources = {source(QStringLiteral("a.jpg"), 64, 48), source(QStringLiteral("b.bmp"), 80, 60),
                                 source(QStringLiteral("c.jpeg"), 30, 20)};
    const QStringList outputs = {output(QStringLiteral("a.jpg")), output(QStringLiteral("b.jpg")),
                                 output(QStringLiteral("c.jpg"))};
    setList(sources, 1, {1});
    std::vector<bool> runningChanges;
    QObject::connect(&run_, &BatchRun::runningChanged, [&](bool running) { runningChanges.push_back(running); });
    onYield_ = [&](int yield) {
        EXPECT_TRUE(run_.isRunning());
        // Yields count from 1 and come before the picture of the same number is written. At yield
        // 2, i < 1 holds for i = 0 alone, so a.jpg must exist while b.jpg and c.jpg must not.
        for (int i = 0; i < outputs.size(); ++i) EXPECT_EQ(QFileInfo::exists(outputs[i]), i < yield - 1) << yield;
    };

    run_.startBatch();

    EXPECT_EQ(dialogs_.shown, QStringList{kDone});
    EXPECT_TRUE(idle());
    EXPECT_EQ(runningChanges, std::vector<bool>({true, false}));
    EXPECT_EQ(taken(), sources);
    EXPECT_EQ(folderNames(out_), QSet<QString>({"a.jpg", "b.jpg", "c.jpg"}));
    for (int i = 0; i < outputs.size(); ++i) EXPECT_EQ(pictureSize(outputs[i]), pictureSize(sources[i])) << i;
    EXPECT_EQ(ws_.list.current(), 2);
    EXPECT_EQ(ws_.session.currentPicture, sources[2]);
    EXPECT_EQ(ws_.preview.size(), QSize(30, 20));
    EXPECT_EQ(ws_.label.text(), QStringLiteral("04.03.2021 Hi"));
}

// Both names turn into a.jpg. The sizes tell whose picture is in the file: 40 x 30 from the first
// entry at yield 2, then 50 x 40 from the second at the end.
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

// Stop takes effect before the next picture and is reported as a stop, with what was written.
TEST_F(BatchStartTest, StopEndsTheRunBeforeTheNextPictureAndSaysSo) {
    struct Case {
        int atYield;
        QSet<QString> written;
    };
    setList(
        {source(QStringLiteral("a.jpg"), 10), source(QStringLiteral("b.jpg"), 20), source(QStringLiteral("c.jpg"), 30)},
        0);
    // A stop at yield n comes before picture n, so n - 1 pictures are written: stopping at yield 2
    // leaves a.jpg alone.
    for (const Case& c : {Case{1, {}}, Case{2, {"a.jpg"}}, Case{3, {"a.jpg", "b.jpg"}}}) {
        SCOPED_TRACE(c.atYield);
        // Files left by the previous case would otherwise be counted as written by this one.
        for (const QString& name : folderNames(out_)) QFile::remove(output(name));
        dialogs_.shown.clear();
        yields_ = 0;
        onYield_ = [&](int yield) {
            if (yield != c.atYield) return;
            run_.stopBatch();
            // stopBatch() merely asks for the stop; the report appears after this callback has
            // returned and the run has ended.
            EXPECT_TRUE(dialogs_.shown.isEmpty());
        };

        run_.startBatch();

        // The count ends at the yield that asked for the stop, so no further picture had its turn.
        EXPECT_EQ(yields_, c.atYield);
        EXPECT_EQ(folderNames(out_), c.written);
        EXPECT_EQ(dialogs_.shown, QStringList{QStringLiteral("inform: ") +
                                              message::batchStopped(static_cast<int>(c.written.size()), 3)});
        EXPECT_TRUE(idle());
    }
}

// Start is not offered during a run; pressed all the same, it starts nothing, and a run after
// the first one works as the first did.
TEST_F(BatchStartTest, StartDuringARunDoesNothingAndTheNextRunWorks) {
    const QStringList sources = {source(QStringLiteral("a.jpg"), 10), source(QStringLiteral("b.jpg"), 20),
                                 source(QStringLiteral("c.jpg"), 30)};
    setList(sources, 0);
    onYield_ = [&](int yield) {
        // This call is nested inside the running startBatch(). It must return without a dialog and
        // without disturbing the outer run, which still takes each source once and reports once.
        if (yield == 2) run_.startBatch();
    };

    run_.startBatch();

    EXPECT_EQ(taken(), sources);
    EXPECT_EQ(dialogs_.shown, QStringList{kDone});
    EXPECT_TRUE(idle());

    for (const QString& name : folderNames(out_)) QFile::remove(output(name));
    onYield_ = {};
    // Cleared so that taken() lists the second run alone; dialogs_ is left as it is, which is why
    // two reports are expected below.
    seenAtYield_.clear();
    run_.startBatch();
    EXPECT_EQ(taken(), sources);
    EXPECT_EQ(dialogs_.shown, QStringList({kDone, kDone}));
    EXPECT_EQ(folderNames(out_), QSet<QString>({"a.jpg", "b.jpg", "c.jpg"}));
}

}  // namespace
}  // namespace vm::test
