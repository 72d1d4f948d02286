#pragma once

#include "batch/aside_thread.h"
#include "batch/batch_report.h"
#include "batch/overwrite_guard.h"
#include "list/workspace.h"
#include "picture/pixel_buffer.h"
#include "stamp/stamp_picture.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <optional>

namespace vm {

// Stamps every listed picture into the output folder as a JPEG under its own name, in list
// order. Each picture is stamped on threads of their own while the window goes on handling its
// events, so Stop, and every other command, can act in the middle of a run; a picture takes the
// session's choices as it starts, so what a command changes applies to the pictures that start
// after it. The window thread's part is a loop that also lets the window handle its pending
// events between two pictures.
class BatchRun : public QObject {
    Q_OBJECT
public:
    // yield lets the window handle its pending events; tests script what happens there.
    explicit BatchRun(Workspace& ws, std::function<void()> yield = {});

    // True from the start of a run until it has ended, for whatever reason, and told the user
    // how it went.
    bool isRunning() const { return running_; }
    // The list entry the run takes next.
    int nextIndex() const { return next_; }

    void chooseOutputFolder();
    void startBatch();
    // The run ends once the picture in progress is written.
    void stopBatch();
    // The same, without telling the user how the run went: the program is ending.
    void stopForExit();

    // The output path of a listed picture before its extension is replaced.
    static QString outputPathOf(const QString& dirPath, const QString& picturePath);

signals:
    void runningChanged(bool running);
    // A run has begun (done 0) or dealt with its done-th picture of total; elapsedMs since it
    // began.
    void progressed(int done, int total, qint64 elapsedMs);
    // A picture was written, but encoded whole where its blocks were to be kept; note says
    // which and why (message::encodedWhole).
    void encodedWhole(const QString& note);

private:
    enum class Step { Written, Skipped, WriteFailed };

    void setRunning(bool running);
    bool anyListedPictureWouldBeReplaced();
    bool outputFolderIsUsable();
    BatchOutcome runLoop();
    Step stampEntry(int index, BatchOutcome& outcome);
    void tellOutcome(const BatchOutcome& outcome);
    // Loads the picture at path as the window shows pictures, in place of the part of it the
    // run left, unless another picture or a run has taken the window meanwhile.
    void reloadShown(const QString& path);
    void forgetRemovedEntries(const QList<int>& rows);
    std::optional<double> stampRowsInView() const;

    Workspace& ws_;
    std::function<void()> yield_;
    bool running_ = false;
    bool stopRequested_ = false;
    bool exiting_ = false;
    int next_ = 0;
    OverwriteGuard guard_;
    std::optional<OpenedPicture> ahead_;  // the next picture, opened while the last one encoded
    QByteArray spareFile_;                // the file of the last picture whose blocks were kept
    // Where the last picture whose blocks were kept was drawn on, as a share of its height;
    // before the first, where the window shows the stamp of the picture in view, when it holds
    // one whose rows would be parsed down to it.
    std::optional<double> keptRowsFrom_;
    QElapsedTimer clock_;
    // The memory of the pictures let go during a run, kept for the next (see PixelReuse).
    std::optional<PixelReuse> reuse_;
    // Stamps each picture; it keeps what it has made for one picture for the next, such as the
    // stamp's glyphs.
    AsideThread aside_;
};

}  // namespace vm
