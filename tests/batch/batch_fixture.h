#pragma once

#include "batch/batch_run.h"
#include "tests/list/workspace_fixture.h"

#include <functional>
#include <vector>

namespace vm::testing {

inline const QString kDone = QStringLiteral("inform: Успешно завершено!");

// A workspace with a batch run whose yield does what the test's person does between pictures.
// Pictures go into src/, outputs into out/.
class BatchTest : public WorkspaceTest {
protected:
    BatchTest() : run(ws, [this] { Yield(); }) {
        src = MakeFolder(QStringLiteral("src"));
        out = MakeFolder(QStringLiteral("out"));
        ws.session.DirPath = out;
        ws.session.Date = QStringLiteral("1");
        ws.session.Text = QStringLiteral("Hi");
    }

    // A picture in src/ whose width tells it apart from the others.
    QString Source(const QString& name, int width, int height = 20) {
        return Picture(QStringLiteral("src/") + name, width, height);
    }

    QString Output(const QString& name) const { return out + u'/' + name; }

    // The pictures written, in order: each pass writes CurrentPicture, so every yield after
    // the first sees the previous pass's picture, and the end sees the last one.
    QStringList WrittenAfterCompleteRun() const {
        QStringList written = seenAtYield.mid(1);
        written << ws.session.CurrentPicture;
        return written;
    }

    bool Idle() const { return !ws.session.Running && run.startVisible() && !run.stopVisible(); }

    std::function<void(int)> onYield;  // gets the 1-based number of the yield
    int yields = 0;
    std::vector<int> batchIndexAtYield;
    QStringList seenAtYield;  // CurrentPicture when each yield began
    BatchRun run;
    QString src;
    QString out;

private:
    void Yield() {
        ++yields;
        batchIndexAtYield.push_back(ws.session.BatchIndex);
        seenAtYield << ws.session.CurrentPicture;
        if (onYield) onYield(yields);
    }
};

}  // namespace vm::testing
