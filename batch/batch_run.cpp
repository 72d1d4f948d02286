#include "batch/batch_run.h"

#include "core/error.h"
#include "core/messages.h"
#include "list/list_commands.h"
#include "picture/file_name.h"
#include "stamp/export.h"
#include "stamp/placement.h"
#include "stamp/refresh_stamp.h"

#include <QCoreApplication>

namespace vm {

namespace {

const QString kJpg = QStringLiteral(".jpg");

}  // namespace

BatchRun::BatchRun(Workspace& ws, std::function<void()> yield) : ws_(ws), yield_(std::move(yield)) {
    if (!yield_) yield_ = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    connect(&ws_.list, &PictureList::rewound, this, [this] { batchIndex_ = -1; });
}

QString BatchRun::outputPathOf(const QString& dirPath, const QString& picturePath) {
    return dirPath + u'/' + fileNameOf(picturePath);
}

void BatchRun::setButtons(bool start, bool stop) {
    if (start == startVisible_ && stop == stopVisible_) return;
    startVisible_ = start;
    stopVisible_ = stop;
    emit buttonsChanged();
    QMetaObject::invokeMethod(this, &BatchRun::settleButtons, Qt::QueuedConnection);
}

void BatchRun::chooseOutputFolder() {
    const QString folder = chooseFolder(ws_, message::kChooseOutputFolder);
    if (!folder.isEmpty()) ws_.session.dirPath = folder;
}

bool BatchRun::anyListedPictureWouldBeReplaced() {
    guard_.reset();
    for (const QString& path : ws_.list.entries()) {
        if (guard_.wouldReplaceListed(ws_.list, outputName(outputPathOf(ws_.session.dirPath, path), kJpg))) return true;
    }
    return false;
}

void BatchRun::startBatch() {
    const int count = ws_.list.count();
    if (count == 0) return ws_.dialogs->warn(message::kNoPictures);
    if (ws_.session.dirPath.isEmpty()) return ws_.dialogs->warn(message::kNoOutputFolder);
    if (count == 1) return ws_.dialogs->warn(message::kOnlyOnePicture);
    // A run never writes over a picture that is on the list.
    if (anyListedPictureWouldBeReplaced()) return ws_.dialogs->warn(message::kOutputsWouldReplaceListed);

    running_ = true;
    batchIndex_ = -1;
    setButtons(false, true);
    showCurrentEntry(ws_);

    ++depth_;
    clock_.start();
    emit progressed(0, count, 0);
    try {
        runLoop();
        setButtons(true, false);
        running_ = false;
        ws_.dialogs->inform(message::kBatchDone);
    } catch (const std::exception&) {
        // An error ends the run where it stands: the run counts as running and Stop stays
        // shown until the user presses it; what was written stays written.
    }
    if (--depth_ == 0) emit allRunsReturned();
}

void BatchRun::runLoop() {
    SessionState& s = ws_.session;
    while (batchIndex_ + 1 < ws_.list.count()) {
        ++batchIndex_;
        ws_.list.setCurrent(batchIndex_);
        yield_();
        if (batchIndex_ < ws_.list.count()) ws_.lastListPath = ws_.list.currentPath();

        s.currentPicture = ws_.lastListPath;
        ws_.preview.load(ws_.lastListPath, s.upright);
        refreshStamp(s, ws_.regionalFormat, ws_.label);
        ws_.placement.applyLeftRatio();

        const QString output = outputPathOf(s.dirPath, ws_.lastListPath);
        if (guard_.wouldReplaceListed(ws_.list, outputName(output, kJpg)))
            throw Error(QStringLiteral("The output would replace a listed picture"));
        exportStampedJpeg(output, ws_.label, ws_.preview, s.level, keptFromSource(s));
        emit progressed(batchIndex_ + 1, ws_.list.count(), clock_.elapsed());

        if (!running_) break;
    }
}

void BatchRun::stopBatch() {
    running_ = false;
    setButtons(true, false);
}

void BatchRun::settleButtons() {
    setButtons(true, running_ ? stopVisible_ : false);
}

}  // namespace vm
