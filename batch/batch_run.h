#pragma once

#include "batch/overwrite_guard.h"
#include "list/workspace.h"

#include <QObject>
#include <functional>

namespace vm {

// Stamps every listed picture into the output folder as a JPEG under its own name. The run is
// a loop on the window thread that lets the window handle its pending events once per
// picture, so Stop, and every other command, can act in the middle of a run.
class BatchRun : public QObject {
    Q_OBJECT
public:
    // yield lets the window handle its pending events; tests script what happens there.
    explicit BatchRun(Workspace& ws, std::function<void()> yield = {});

    bool startVisible() const { return startVisible_; }
    bool stopVisible() const { return stopVisible_; }

    void chooseOutputFolder();
    void startBatch();
    void stopBatch();
    void runButtonsTick();

    // The output path of a listed picture before its extension is replaced.
    static QString outputPathOf(const QString& dirPath, const QString& picturePath);

signals:
    void buttonsChanged();

private:
    void setButtons(bool start, bool stop);
    bool anyListedPictureWouldBeReplaced();
    void runLoop();

    Workspace& ws_;
    std::function<void()> yield_;
    bool startVisible_ = true;
    bool stopVisible_ = false;
    OverwriteGuard guard_;
};

}  // namespace vm
