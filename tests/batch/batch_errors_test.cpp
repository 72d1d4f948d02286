#include "tests/batch/batch_fixture.h"

namespace vm::test {
namespace {

class BatchErrorTest : public BatchTest {
protected:
    BatchErrorTest() {
        a_ = source(QStringLiteral("a.jpg"), 10);
        b_ = source(QStringLiteral("b.jpg"), 20);
        damaged_ = src_ + QStringLiteral("/damaged.jpg");
        QFile file(damaged_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8 not a picture");
    }

    void expectEndedByAnError(int atIndex) {
        EXPECT_TRUE(dialogs_.shown.isEmpty()) << dialogs_.shown.join(u'|').toStdString();
        EXPECT_TRUE(run_.isRunning());
        EXPECT_TRUE(run_.stopVisible());
        EXPECT_FALSE(run_.startVisible());
        EXPECT_EQ(run_.batchIndex(), atIndex);
        EXPECT_EQ(yields_, atIndex + 1);
    }

    QString a_;
    QString b_;
    QString damaged_;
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
    const QString missing = src_ + QStringLiteral("/missing.jpg");
    const QString png = src_ + QStringLiteral("/picture.png");
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(png, "PNG"));
    const QString noFolder = out_ + QStringLiteral("/none");
    const Case cases[] = {
        {"missing picture", {a_, missing, b_}, out_, "80", 1, {"a.jpg"}},
        {"damaged picture", {a_, b_, damaged_}, out_, "80", 2, {"a.jpg", "b.jpg"}},
        {"unsupported picture type", {a_, png, b_}, out_, "80", 1, {"a.jpg"}},
        {"output folder missing", {a_, b_}, noFolder, "80", 0, {}},
        {"quality not a number", {a_, b_}, out_, "high", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : folderNames(out_)) QFile::remove(output(name));
        setList(c.entries, 0);
        ws_.session.dirPath = c.dirPath;
        ws_.session.level = c.level;
        run_.stopBatch();
        yields_ = 0;
        dialogs_.shown.clear();

        run_.startBatch();

        expectEndedByAnError(c.failsAt);
        EXPECT_EQ(folderNames(out_), c.written);
    }
}

// After an error the person may press Stop first or start again at once; either way the new
// run covers the list from its first entry.
TEST_F(BatchErrorTest, AfterAnErrorANewRunStartsFromTheFirstEntry) {
    for (bool pressStop : {true, false}) {
        SCOPED_TRACE(pressStop ? "Stop pressed" : "Start pressed again");
        const QString late = src_ + QStringLiteral("/late.jpg");
        QFile::remove(late);
        setList({a_, late, b_}, 2);
        yields_ = 0;
        batchIndexAtYield_.clear();
        dialogs_.shown.clear();
        run_.startBatch();
        expectEndedByAnError(1);

        run_.settleButtons();
        EXPECT_TRUE(run_.startVisible());
        EXPECT_TRUE(run_.stopVisible());
        if (pressStop) {
            run_.stopBatch();
            EXPECT_TRUE(idle());
        }

        source(QStringLiteral("late.jpg"), 30);
        batchIndexAtYield_.clear();
        run_.startBatch();

        EXPECT_EQ(batchIndexAtYield_, std::vector<int>({0, 1, 2}));
        EXPECT_EQ(dialogs_.shown, QStringList{kDone});
        EXPECT_EQ(folderNames(out_), QSet<QString>({"a.jpg", "late.jpg", "b.jpg"}));
        EXPECT_TRUE(idle());
    }
}

}  // namespace
}  // namespace vm::test
