#pragma once

#include <QList>
#include <QString>

namespace vm {

// What a run did, as the user is told at its end.
struct BatchOutcome {
    struct Failure {
        QString picture;  // the listed path
        QString reason;   // the error's own message
    };
    int written = 0;
    int total = 0;  // written, not written, and what Stop left for later
    bool stopped = false;
    bool endedByWriteFailure = false;
    QList<Failure> failures;  // in list order
    // Pictures the run never reached because a write failed before them.
    QStringList notReached;
    // Pictures written with something the user asked for missing (their source's file time).
    QList<Failure> remarks;

    bool complete() const { return !stopped && failures.isEmpty() && notReached.isEmpty() && remarks.isEmpty(); }
};

struct BatchReport {
    bool warning = false;  // something was not written
    QString text;
    QString details;  // the whole list of pictures not written when the text shows only its start
};

// "Успешно завершено!" only for a run that wrote every picture; otherwise how many of how many
// were written and which pictures were not, each with its reason; "Остановлено" after Stop.
BatchReport batchReport(const BatchOutcome& outcome);

}  // namespace vm
