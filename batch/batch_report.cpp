/*
 * Turns the outcome of a run into the message for its end. Failures, pictures not reached and
 * remarks become one list of lines under up to two headers. The length of that list decides
 * whether the text holds it whole or only its start, with the full list in the details.
 */
#include "batch/batch_report.h"

#include "core/messages.h"
#include "picture/file_name.h"

#include <QStringList>

namespace vm {

namespace {

// The box shows this many lines of its list; the rest wait in its details.
constexpr qsizetype kLinesInText = 9;

}  // namespace

BatchReport batchReport(const BatchOutcome& outcome) {
    if (outcome.complete()) return {false, message::kBatchDone, {}};

    QStringList lines;
    if (!outcome.failures.isEmpty() || !outcome.notReached.isEmpty()) lines << message::kNotWrittenHeader;
    for (const BatchOutcome::Failure& failure : outcome.failures)
        lines << message::notWritten(fileNameOf(failure.picture), failure.reason);
    for (const QString& picture : outcome.notReached)
        lines << message::notWritten(fileNameOf(picture), message::kNotReachedAfterWriteFailure);
    if (!outcome.remarks.isEmpty()) lines << message::kWrittenWithRemarksHeader;
    for (const BatchOutcome::Failure& remark : outcome.remarks)
        lines << message::notWritten(fileNameOf(remark.picture), remark.reason);

    BatchReport report;
    // A run that was stopped with nothing to list is no warning, so BatchRun tells it as plain
    // information.
    report.warning = !lines.isEmpty();
    report.text = outcome.stopped ? message::batchStopped(outcome.written, outcome.total)
                                  : message::batchIncomplete(outcome.written, outcome.total);
    if (outcome.endedByWriteFailure) report.text += u'\n' + message::kBatchEndedByWriteFailure;
    if (lines.isEmpty()) return report;

    report.text += QStringLiteral("\n\n");
    if (lines.size() <= kLinesInText) {
        report.text += lines.join(u'\n');
        return report;
    }
    // A header and 11 failures make 12 lines: the text shows the header and 8 failures, then
    // counts 3 more.
    report.text += lines.first(kLinesInText).join(u'\n') + u'\n' +
                   message::moreNotWritten(static_cast<int>(lines.size() - kLinesInText));
    report.details = lines.join(u'\n');
    return report;
}

}  // namespace vm
