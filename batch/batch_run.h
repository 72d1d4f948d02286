#pragma once

#include "batch/overwrite_guard.h"
#include "list/workspace.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>

namespace vm {

// Stamps every listed picture into the output folder as a JPEG under its own name. The run is
// a loop on the window thread that lets the window handle its pending events once per
// picture, so Stop, and every other command, can act in the middle of a run, a second Start
// and a close of the window included.
class BatchRun : public QObject {
    Q_OBJECT
public:
    // yield lets the window handle its pending events; tests script what happens there.
    explicit BatchRun(Workspace& ws, std::function<void()> yield = {});

    // True from the start of a run until it ends normally or Stop is pressed; a run that an
    // error ended leaves it true until Stop or the next run's normal end.
    bool isRunning() const { return running_; }
    // The list entry the run has reached; -1 before a run's first picture.
    int batchIndex() const { return batchIndex_; }
    // Whether a run is on the stack now (a yield of it is handling events).
    bool isInsideRun() const { return depth_ > 0; }

    bool startVisible() const { return startVisible_; }
    bool stopVisible() const { return stopVisible_; }

    void chooseOutputFolder();
    void startBatch();
    void stopBatch();
    // Brings Start and Stop in step with the run: Start shown whatever happens, Stop hidden
    // once nothing runs. It follows every change of the buttons at the next pass of the event
    // loop, so during a run Start comes back at the first yield.
    void settleButtons();

    // The output path of a listed picture before its extension is replaced.
    static QString outputPathOf(const QString& dirPath, const QString& picturePath);

signals:
    void buttonsChanged();
    // The outermost run has returned.
    void allRunsReturned();
    // A run has begun (done 0) or written its done-th picture of total; elapsedMs since it began.
    void progressed(int done, int total, qint64 elapsedMs);

private:
    void setButtons(bool start, bool stop);
    bool anyListedPictureWouldBeReplaced();
    void runLoop();

    Workspace& ws_;
    std::function<void()> yield_;
    bool running_ = false;
    int batchIndex_ = -1;
    int depth_ = 0;
    bool startVisible_ = true;
    bool stopVisible_ = false;
    OverwriteGuard guard_;
    QElapsedTimer clock_;
};

}  // namespace vm
