#include "tests/batch/batch_fixture.h"

namespace vm::testing {
namespace {

class BatchErrorTest : public BatchTest {
protected:
    BatchErrorTest() {
        a = Source(QStringLiteral("a.jpg"), 10);
        b = Source(QStringLiteral("b.jpg"), 20);
        damaged = src + QStringLiteral("/damaged.jpg");
        QFile file(damaged);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8 not a picture");
    }

    void ExpectEndedByAnError(int atIndex) {
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'|').toStdString();
        EXPECT_TRUE(ws.session.Running);
        EXPECT_TRUE(run.stopVisible());
        EXPECT_FALSE(run.startVisible());
        EXPECT_EQ(ws.session.BatchIndex, atIndex);
        EXPECT_EQ(yields, atIndex + 1);
    }

    QString a;
    QString b;
    QString damaged;
};

// Every failure in a pass ends the run there, silently, keeping what was written before.
TEST_F(BatchErrorTest, FailingPassEndsTheRunSilentlyAndKeepsEarlierOutputs) {
    struct Case {
        const char* what;
        QStringList entries;
        QString dirPath;
        QString level;
        int failsAt;
        QSet<QString> written;
    };
    const QString missing = src + QStringLiteral("/missing.jpg");
    const QString png = src + QStringLiteral("/picture.png");
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(png, "PNG"));
    const QString noFolder = out + QStringLiteral("/none");
    const Case cases[] = {
        {"missing picture", {a, missing, b}, out, "80", 1, {"a.jpg"}},
        {"damaged picture", {a, b, damaged}, out, "80", 2, {"a.jpg", "b.jpg"}},
        {"unsupported picture type", {a, png, b}, out, "80", 1, {"a.jpg"}},
        {"output folder missing", {a, b}, noFolder, "80", 0, {}},
        {"quality not a number", {a, b}, out, "high", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : FolderNames(out)) QFile::remove(Output(name));
        SetList(c.entries, 0);
        ws.session.DirPath = c.dirPath;
        ws.session.Level = c.level;
        run.StopBatch();
        yields = 0;
        dialogs.shown.clear();

        run.StartBatch();

        ExpectEndedByAnError(c.failsAt);
        EXPECT_EQ(FolderNames(out), c.written);
    }
}

// After an error the person may press Stop first or start again at once; either way the new
// run covers the list from its first entry.
TEST_F(BatchErrorTest, AfterAnErrorANewRunStartsFromTheFirstEntry) {
    for (bool pressStop : {true, false}) {
        SCOPED_TRACE(pressStop ? "Stop pressed" : "Start pressed again");
        const QString late = src + QStringLiteral("/late.jpg");
        QFile::remove(late);
        SetList({a, late, b}, 2);
        ws.session.Running = false;
        yields = 0;
        batchIndexAtYield.clear();
        dialogs.shown.clear();
        run.StartBatch();
        ExpectEndedByAnError(1);

        run.RunButtonsTick();
        EXPECT_TRUE(run.startVisible());
        EXPECT_TRUE(run.stopVisible());
        if (pressStop) {
            run.StopBatch();
            EXPECT_TRUE(Idle());
        }

        Source(QStringLiteral("late.jpg"), 30);
        batchIndexAtYield.clear();
        run.StartBatch();

        EXPECT_EQ(batchIndexAtYield, std::vector<int>({0, 1, 2}));
        EXPECT_EQ(dialogs.shown, QStringList{kDone});
        EXPECT_EQ(FolderNames(out), QSet<QString>({"a.jpg", "late.jpg", "b.jpg"}));
        EXPECT_TRUE(Idle());
    }
}

}  // namespace
}  // namespace vm::testing
