#include "batch/batch_run.h"

#include "core/atomic_file.h"
#include "core/error.h"
#include "core/messages.h"
#include "list/list_commands.h"
#include "picture/file_name.h"
#include "picture/jpeg_blocks.h"
#include "picture/picture_types.h"
#include "stamp/placement.h"
#include "stamp/refresh_stamp.h"
#include "stamp/stamp_picture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <future>

namespace vm {

namespace {

const QString kJpg = QString::fromLatin1(kJpegOutputExtension);

}  // namespace

BatchRun::BatchRun(Workspace& ws, std::function<void()> yield) : ws_(ws), yield_(std::move(yield)) {
    if (!yield_) yield_ = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    connect(&ws_.list, &PictureList::entriesRemoved, this, &BatchRun::forgetRemovedEntries);
}

QString BatchRun::outputPathOf(const QString& dirPath, const QString& picturePath) {
    return dirPath + u'/' + fileNameOf(picturePath);
}

void BatchRun::setRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    emit runningChanged(running);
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

bool BatchRun::outputFolderIsUsable() {
    const QString& folder = ws_.session.dirPath;
    if (!QFileInfo(folder).isDir()) {
        ws_.dialogs->warn(message::outputFolderMissing(folder));
        return false;
    }
    const std::optional<QString> refusal = folderWriteRefusal(folder);
    if (refusal) ws_.dialogs->warn(message::outputFolderNotWritable(folder, *refusal));
    return !refusal;
}

void BatchRun::startBatch() {
    // One run at a time: a second one would write the same pictures again.
    if (running_) return;
    const int count = ws_.list.count();
    if (count == 0) return ws_.dialogs->warn(message::kNoPictures);
    if (ws_.session.dirPath.isEmpty()) return ws_.dialogs->warn(message::kNoOutputFolder);
    if (count == 1) return ws_.dialogs->warn(message::kOnlyOnePicture);
    if (!outputFolderIsUsable()) return;
    // A run never writes over a picture that is on the list.
    if (anyListedPictureWouldBeReplaced()) return ws_.dialogs->warn(message::kOutputsWouldReplaceListed);

    stopRequested_ = false;
    exiting_ = false;
    keptRowsFrom_ = stampRowsInView();
    next_ = 0;
    setRunning(true);
    clock_.start();
    emit progressed(0, count, 0);
    // Each pass leaves its entry current and shown with its stamp: the window ends on the last.
    if (!reuse_) reuse_.emplace();
    const BatchOutcome outcome = runLoop();
    ahead_.reset();
    spareFile_ = QByteArray();
    setRunning(false);
    if (exiting_) return;
    // The memory kept for the run goes back once the window is free again, while the run's
    // message is shown, rather than keep the message waiting; a run started meanwhile keeps it.
    QTimer::singleShot(0, this, [this] {
        if (!running_) reuse_.reset();
    });
    // The last picture may have been decoded only as far as the window shows it, so that the
    // run was not held back by a decode it did not need: it is loaded as the window shows
    // pictures, to follow scrolling, as soon as the window is free, which is while the run's
    // message is shown.
    if (ws_.preview.holdsPartOnly() && !ws_.session.currentPicture.isEmpty())
        QTimer::singleShot(0, this, [this, path = ws_.session.currentPicture] { reloadShown(path); });
    tellOutcome(outcome);
}

void BatchRun::reloadShown(const QString& path) {
    if (running_ || !ws_.preview.holdsPartOnly() || ws_.session.currentPicture != path) return;
    try {
        ws_.preview.load(path, ws_.session);
    } catch (const std::exception&) {
        // The part stays; choosing the picture again says why it cannot be shown.
    }
}

void BatchRun::stopBatch() {
    if (running_) stopRequested_ = true;
}

void BatchRun::stopForExit() {
    if (!running_) return;
    stopRequested_ = true;
    exiting_ = true;
}

BatchOutcome BatchRun::runLoop() {
    BatchOutcome outcome;
    for (;;) {
        // Commands run here, between two pictures: Stop, list changes, clicks, dialogs.
        yield_();
        if (stopRequested_ || next_ >= ws_.list.count()) break;
        const int index = next_++;
        const Step step = stampEntry(index, outcome);
        emit progressed(next_, ws_.list.count(), clock_.elapsed());
        if (step == Step::WriteFailed) {
            outcome.endedByWriteFailure = true;
            outcome.notReached = ws_.list.entries().mid(next_);
            break;
        }
    }
    outcome.stopped = stopRequested_;
    const int left = outcome.stopped ? std::max(ws_.list.count() - next_, 0) : 0;
    outcome.total = outcome.written + static_cast<int>(outcome.failures.size() + outcome.notReached.size()) + left;
    return outcome;
}

namespace {

// Reading the next picture early and finding where its rows start on another thread is worth it
// only for a stamp this far down the picture; one higher up is parsed to in a moment in the
// picture's own turn, and holding two pictures' files at once costs fresh memory.
constexpr double kRowsWorthFinding = 0.1;

}  // namespace

std::optional<double> BatchRun::stampRowsInView() const {
    const std::optional<HeldPart> held = ws_.preview.heldPart();
    if (!ws_.session.lossless || !held || held->size.height() <= 0 || !rowIndexWorthFinding(held->fileBytes))
        return std::nullopt;
    return static_cast<double>(ws_.label.labelTop()) / held->size.height();
}

BatchRun::Step BatchRun::stampEntry(int index, BatchOutcome& outcome) {
    SessionState& s = ws_.session;
    const QString path = ws_.list.at(index);
    ws_.list.setCurrent(index);
    ws_.lastListPath = path;
    s.currentPicture = path;

    const QString output = outputPathOf(s.dirPath, path);
    const QString written = outputName(output, kJpg);
    if (guard_.wouldReplaceListed(ws_.list, written)) {
        outcome.failures.append({path, message::outputWouldReplaceListed(written)});
        return Step::Skipped;
    }
    // A picture that cannot be written ends the run: a full disk, a folder that went away or
    // read-only, or a quality that is no number fails every picture after it the same way.
    const StampRecipe recipe =
        recipeFromSession(s, ws_.regionalFormat, ws_.label.font(), ws_.placement.placeForEachPicture());
    // A picture whose blocks are kept is read into the memory of the one before it, and so is
    // the next one where it is read now while this one was read before.
    QByteArray spare = recipe.lossless ? std::move(spareFile_) : QByteArray();
    OpenedPicture opened;
    if (ahead_ && ahead_->path == path && ahead_->upright == recipe.upright) {
        opened = std::move(*ahead_);
    } else {
        opened.spare = std::move(spare);
        opened.path = path;
        // The picture the run starts with is most often the one in view, decoded already, or
        // held around the part in view while its blocks are kept.
        if (std::optional<ShownPixels> shown = ws_.preview.shownPixels(); shown && shown->file.path == path)
            opened.shown = std::move(shown);
        else if (std::optional<HeldPart> held = ws_.preview.heldPart(); held && held->path == path)
            opened.held = std::move(held);
    }
    // Only the part of the last picture in view stays while this one decodes.
    ws_.preview.keepVisiblePartOnly();
    // A picture whose blocks are kept is decoded only as far as the window shows it.
    if (!ws_.preview.visibleArea().isEmpty()) opened.partInView = ws_.preview.visibleArea();
    ahead_.reset();
    const QString nextPath = next_ < ws_.list.count() ? ws_.list.at(next_) : QString();
    struct Done {
        StampedPicture stamped;
        std::optional<OpenedPicture> ahead;
    };
    try {
        Done done = aside_.run([&] {
            Done d;
            // A picture that is turned or stored bottom up has decoded whole before its first
            // row is encoded: the next one decodes meanwhile. Should the person change the
            // list or the turning before it starts, it is opened again.
            const auto openNext = [&] {
                if (nextPath.isEmpty()) return;
                try {
                    d.ahead = openPicture(nextPath, recipe.upright);
                } catch (const std::exception&) {
                    // Told when its turn comes.
                }
            };
            // A picture whose blocks are kept leaves the other core idle. Where the last one's
            // data had to be parsed far down to its stamp, the next one is read now and where
            // its rows start is found meanwhile. It is read here, not on the other thread, so
            // that its memory comes from where the pictures' memory is kept during a run.
            std::optional<OpenedPicture> keptNext;
            std::future<std::optional<ScanRowIndex>> keptNextRows;
            if (const double rowsFrom = keptRowsFrom_.value_or(0.0);
                recipe.lossless && !nextPath.isEmpty() && rowsFrom >= kRowsWorthFinding) {
                try {
                    keptNext = openForKeptBlocks(nextPath, recipe.upright, &spare);
                    keptNextRows = std::async(std::launch::async,
                                              [&next = *keptNext, rowsFrom] { return keptRowsOf(next, rowsFrom); });
                } catch (const std::exception&) {
                    // Told when its turn comes.
                }
            }
            d.stamped = stampPicture(std::move(opened), recipe, output, OutputKind::Jpeg, openNext);
            if (keptNextRows.valid()) keptNext->rowIndex = keptNextRows.get();
            if (!d.ahead) d.ahead = std::move(keptNext);
            return d;
        });
        ahead_ = std::move(done.ahead);
        keptRowsFrom_ = done.stamped.keptRowsFrom;
        if (recipe.lossless) spareFile_ = std::move(done.stamped.fileBytes);
        if (done.stamped.partOf.isEmpty())
            ws_.preview.show(std::move(done.stamped.picture));
        else
            ws_.preview.showPart(std::move(done.stamped.picture), done.stamped.partOrigin, done.stamped.partOf);
        ws_.label.setText(done.stamped.text);
        ws_.label.setCaptureDateMissing(done.stamped.captureDateMissing);
        ws_.placement.show(done.stamped.place);
        if (!done.stamped.remark.isEmpty()) outcome.remarks.append({path, done.stamped.remark});
        if (!done.stamped.encodedWhole.isEmpty()) emit encodedWhole(done.stamped.encodedWhole);
    } catch (const PictureUnreadable& e) {
        // A picture that cannot be read is passed over: the next one may well be fine.
        ws_.preview.clear();
        refreshStamp(s, ws_.regionalFormat, ws_.label);
        outcome.failures.append({path, e.message()});
        return Step::Skipped;
    } catch (const std::exception& e) {
        outcome.failures.append({path, errorMessage(e)});
        return Step::WriteFailed;
    }
    ++outcome.written;
    return Step::Written;
}

void BatchRun::tellOutcome(const BatchOutcome& outcome) {
    const BatchReport report = batchReport(outcome);
    if (!report.warning)
        ws_.dialogs->inform(report.text);
    else if (report.details.isEmpty())
        ws_.dialogs->warn(report.text);
    else
        ws_.dialogs->warnWithDetails(report.text, report.details);
}

void BatchRun::forgetRemovedEntries(const QList<int>& rows) {
    // The entries before the run's next one that went away move it back by as many.
    const auto before = std::lower_bound(rows.begin(), rows.end(), next_);
    next_ -= static_cast<int>(before - rows.begin());
}

}  // namespace vm
