#include "batch/batch_progress.h"
#include "tests/batch/batch_fixture.h"

#include <QFileInfo>

namespace vm::test {
namespace {

TEST(BatchProgressTextTest, CountAndTimeLeftAtThePaceSoFar) {
    struct Case {
        int done, total;
        qint64 elapsedMs;
        const char* text;
    };
    const Case cases[] = {
        {0, 5, 0, "0 из 5"},                            // nothing done: no pace yet
        {1, 5, 2000, "1 из 5, осталось 0:08"},          // 4 left at 2 s each
        {2, 5, 3000, "2 из 5, осталось 0:05"},          // 1.5 s each, 4.5 s rounded up
        {1, 3, 1, "1 из 3, осталось 0:01"},             // under a second still shows one
        {3, 40, 15000, "3 из 40, осталось 3:05"},       // 37 × 5 s
        {1, 100, 40000, "1 из 100, осталось 1:06:00"},  // hours with two-digit minutes
        {5, 5, 9000, "5 из 5"},                         // done: nothing left to wait for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(batchProgressText(c.done, c.total, c.elapsedMs), QString::fromUtf8(c.text));
    }
}

using BatchProgressTest = BatchTest;

// A run of three reports its start and each picture once it is written, counting the list;
// the time it reports only grows.
TEST_F(BatchProgressTest, ReportsEachWrittenPicture) {
    ws_.list.setEntries({source(QStringLiteral("a.jpg"), 10), source(QStringLiteral("b.jpg"), 11),
                         source(QStringLiteral("c.jpg"), 12)});
    std::vector<std::pair<int, int>> reports;
    QStringList writtenWhenReported;
    qint64 lastElapsed = -1;
    QObject::connect(&run_, &BatchRun::progressed, [&](int done, int total, qint64 elapsedMs) {
        reports.emplace_back(done, total);
        EXPECT_GE(elapsedMs, lastElapsed);
        lastElapsed = elapsedMs;
        QStringList written;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            if (QFileInfo::exists(output(QString::fromLatin1(name)))) written << QString::fromLatin1(name);
        writtenWhenReported << written.join(u',');
    });
    run_.startBatch();
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(writtenWhenReported, (QStringList{"", "a.jpg", "a.jpg,b.jpg", "a.jpg,b.jpg,c.jpg"}));
}

}  // namespace
}  // namespace vm::test
