#pragma once

#include "batch/batch_run.h"
#include "tests/list/workspace_fixture.h"

#include <functional>
#include <vector>

namespace vm::test {

inline const QString kDone = QStringLiteral("inform: Успешно завершено!");

// A workspace with a batch run whose yield does what the test's person does between pictures.
// Pictures go into src/, outputs into out/.
class BatchTest : public WorkspaceTest {
protected:
    BatchTest() : run_(ws_, [this] { yield(); }) {
        src_ = makeFolder(QStringLiteral("src"));
        out_ = makeFolder(QStringLiteral("out"));
        ws_.session.dirPath = out_;
        ws_.session.date = QStringLiteral("1");
        ws_.session.text = QStringLiteral("Hi");
    }

    // A picture in src/ whose width tells it apart from the others.
    QString source(const QString& name, int width, int height = 20) {
        return picture(QStringLiteral("src/") + name, width, height);
    }

    QString output(const QString& name) const { return out_ + u'/' + name; }

    // The pictures the run took, in order: the run yields before each picture and once after
    // the last, so every yield after the first sees the picture of the pass before it.
    QStringList taken() const { return seenAtYield_.mid(1); }

    // The last message shown, without its "warn: " or "inform: ".
    QString lastMessageText() const {
        if (dialogs_.shown.isEmpty()) return {};
        const QString& line = dialogs_.shown.last();
        return line.mid(line.indexOf(QStringLiteral(": ")) + 2);
    }

    bool idle() const { return !run_.isRunning(); }

    std::function<void(int)> onYield_;  // gets the 1-based number of the yield
    int yields_ = 0;
    QStringList seenAtYield_;  // CurrentPicture when each yield began
    BatchRun run_;
    QString src_;
    QString out_;

private:
    void yield() {
        ++yields_;
        seenAtYield_ << ws_.session.currentPicture;
        if (onYield_) onYield_(yields_);
    }
};

}  // namespace vm::test
