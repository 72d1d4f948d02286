#include "core/error.h"
#include "core/messages.h"
#include "tests/batch/batch_fixture.h"

#include <QDir>

namespace vm::test {
namespace {

class BatchErrorTest : public BatchTest {
protected:
    BatchErrorTest() {
        a_ = source(QStringLiteral("a.jpg"), 10);
        b_ = source(QStringLiteral("b.jpg"), 20);
        c_ = source(QStringLiteral("c.jpg"), 30);
        damaged_ = src_ + QStringLiteral("/damaged.jpg");
        QFile file(damaged_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8 not a picture");
    }

    void clearOutputs() {
        for (const QString& name : QDir(out_).entryList(QDir::Files | QDir::Hidden)) QFile::remove(output(name));
    }

    // Nothing but whole pictures in the output folder: no temporary file is left behind.
    QSet<QString> everythingInOut() const {
        const QStringList names = QDir(out_).entryList(QDir::Files | QDir::Hidden | QDir::System);
        return {names.begin(), names.end()};
    }

    QString a_;
    QString b_;
    QString c_;
    QString damaged_;
};

// A picture that cannot be read is passed over: the run writes the others and names it, with
// the reason, at the end.
TEST_F(BatchErrorTest, UnreadablePicturesAreSkippedAndReportedByName) {
    struct Case {
        const char* what;
        QStringList entries;
        QString failing;
        QSet<QString> written;
    };
    const QString missing = src_ + QStringLiteral("/missing.jpg");
    const QString png = src_ + QStringLiteral("/picture.png");
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(png, "PNG"));
    const Case cases[] = {
        {"missing picture in the middle", {a_, missing, b_, c_}, missing, {"a.jpg", "b.jpg", "c.jpg"}},
        {"damaged picture at the end", {a_, b_, damaged_}, damaged_, {"a.jpg", "b.jpg"}},
        {"unsupported picture type first", {png, a_, b_}, png, {"a.jpg", "b.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearOutputs();
        setList(c.entries, 0);
        dialogs_.shown.clear();
        QString reason;
        try {
            ws_.preview.load(c.failing);
        } catch (const Error& error) {
            reason = error.message();
        }
        ASSERT_FALSE(reason.isEmpty());

        run_.startBatch();

        EXPECT_EQ(everythingInOut(), c.written);
        ASSERT_EQ(dialogs_.shown.size(), 1);
        EXPECT_TRUE(dialogs_.shown[0].startsWith(QStringLiteral("warn: "))) << dialogs_.shown[0].toStdString();
        const int total = static_cast<int>(c.entries.size());
        EXPECT_EQ(lastMessageText(), message::batchIncomplete(total - 1, total) + QStringLiteral("\n\n") +
                                         message::kNotWrittenHeader + u'\n' +
                                         message::notWritten(QFileInfo(c.failing).fileName(), reason));
        EXPECT_TRUE(idle());
    }
}

// A picture that cannot be written ends the run at once: the next ones would fail the same
// way. Nothing half-written stays behind, and the pictures not reached are named too.
TEST_F(BatchErrorTest, PictureThatCannotBeWrittenEndsTheRun) {
    struct Case {
        const char* what;
        std::function<void()> breakOutput;  // done while the run waits before b
        QSet<QString> written;
    };
    const Case cases[] = {
        {"output folder made read-only",
         [&] { ASSERT_TRUE(QFile::setPermissions(out_, QFile::ReadOwner | QFile::ExeOwner)); },
         {"a.jpg"}},
        {"output folder removed", [&] { ASSERT_TRUE(QDir(out_).removeRecursively()); }, {}},
        {"quality not a number", [&] { ws_.session.level = QStringLiteral("high"); }, {"a.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(out_);
        QFile::setPermissions(out_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        clearOutputs();
        ws_.session.level = QStringLiteral("80");
        setList({a_, b_, c_}, 0);
        dialogs_.shown.clear();
        yields_ = 0;
        onYield_ = [&](int yield) {
            if (yield == 2) c.breakOutput();
        };

        run_.startBatch();

        EXPECT_EQ(yields_, 2);
        EXPECT_EQ(everythingInOut(), c.written);
        ASSERT_EQ(dialogs_.shown.size(), 1);
        const QString text = lastMessageText();
        EXPECT_TRUE(text.startsWith(message::batchIncomplete(1, 3) + u'\n' + message::kBatchEndedByWriteFailure))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\nb.jpg — "))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(message::notWritten(QStringLiteral("c.jpg"), message::kNotReachedAfterWriteFailure)))
            << text.toStdString();
        EXPECT_TRUE(idle());
        QFile::setPermissions(out_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// After a run that failed, the next one starts from the first entry and writes everything.
TEST_F(BatchErrorTest, AfterAFailedRunANewRunCoversTheWholeList) {
    const QString late = src_ + QStringLiteral("/late.jpg");
    setList({a_, late, b_}, 2);
    run_.startBatch();
    ASSERT_TRUE(idle());
    ASSERT_EQ(folderNames(out_), QSet<QString>({"a.jpg", "b.jpg"}));

    clearOutputs();
    source(QStringLiteral("late.jpg"), 30);
    dialogs_.shown.clear();
    seenAtYield_.clear();
    run_.startBatch();

    EXPECT_EQ(taken(), QStringList({a_, late, b_}));
    EXPECT_EQ(dialogs_.shown, QStringList{kDone});
    EXPECT_EQ(folderNames(out_), QSet<QString>({"a.jpg", "late.jpg", "b.jpg"}));
}

// A long list of failures shows its start in the box and all of it in the details.
TEST_F(BatchErrorTest, ManyFailuresAreListedInTheDetails) {
    QStringList entries{a_};
    for (int i = 0; i < 12; ++i) entries << src_ + QStringLiteral("/gone%1.jpg").arg(i);
    setList(entries, 0);

    run_.startBatch();

    ASSERT_EQ(dialogs_.shown.size(), 1);
    const QString text = lastMessageText();
    EXPECT_TRUE(text.startsWith(message::batchIncomplete(1, 13))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(message::moreNotWritten(4))) << text.toStdString();
    EXPECT_EQ(dialogs_.lastDetails.count(u'\n'), 12);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(dialogs_.lastDetails.contains(QStringLiteral("gone%1.jpg").arg(i))) << i;
}

}  // namespace
}  // namespace vm::test
