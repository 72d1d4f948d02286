#include "batch/batch_report.h"
#include "core/messages.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

// The end of a run names, under its own heading, a picture that was written without what the
// user asked it to keep: it counts as written, and the run is not called a success.
TEST(BatchReportTest, SaysWhatWasWrittenAndWhatWasNot) {
    const BatchOutcome::Failure missing{QStringLiteral("/p/b.jpg"), QStringLiteral("Нет файла.")};
    const BatchOutcome::Failure noTime{QStringLiteral("/p/c.jpg"), QStringLiteral("Время не передано.")};
    struct Case {
        const char* what;
        BatchOutcome outcome;
        bool warning;
        QString text;
    };
    const QString notWrittenB = message::notWritten(QStringLiteral("b.jpg"), missing.reason);
    const QString remarkC = message::notWritten(QStringLiteral("c.jpg"), noTime.reason);
    const Case cases[] = {
        {"all written", {3, 3, false, false, {}, {}, {}}, false, message::kBatchDone},
        {"stopped", {1, 3, true, false, {}, {}, {}}, false, message::batchStopped(1, 3)},
        {"written without its file time",
         {3, 3, false, false, {}, {}, {noTime}},
         true,
         message::batchIncomplete(3, 3) + QStringLiteral("\n\n") + message::kWrittenWithRemarksHeader + u'\n' +
             remarkC},
        {"one not written, one with a remark",
         {2, 3, false, false, {missing}, {}, {noTime}},
         true,
         message::batchIncomplete(2, 3) + QStringLiteral("\n\n") + message::kNotWrittenHeader + u'\n' + notWrittenB +
             u'\n' + message::kWrittenWithRemarksHeader + u'\n' + remarkC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BatchReport report = batchReport(c.outcome);
        EXPECT_EQ(report.warning, c.warning);
        EXPECT_EQ(report.text, c.text);
        EXPECT_TRUE(report.details.isEmpty());
    }
}

}  // namespace
}  // namespace vm
