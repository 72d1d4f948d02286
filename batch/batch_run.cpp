#include "batch/batch_run.h"

#include "core/error.h"
#include "list/list_commands.h"
#include "stamp/export.h"
#include "picture/output_name.h"
#include "stamp/placement.h"
#include "stamp/refresh_stamp.h"

#include <QCoreApplication>

namespace vm {

namespace {

const QString kJpg = QStringLiteral(".jpg");

QString FileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

}  // namespace

BatchRun::BatchRun(Workspace& ws, std::function<void()> yield) : ws_(ws), yield_(std::move(yield)) {
    if (!yield_) yield_ = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
}

QString BatchRun::OutputPathOf(const QString& dirPath, const QString& picturePath) {
    return dirPath + u'/' + FileNamePart(picturePath);
}

void BatchRun::setButtons(bool start, bool stop) {
    if (start == startVisible_ && stop == stopVisible_) return;
    startVisible_ = start;
    stopVisible_ = stop;
    emit buttonsChanged();
}

void BatchRun::ChooseOutputFolder() {
    const QString folder = ChooseFolder(ws_, QStringLiteral("Выберите папку для сохранения картинок"));
    if (!folder.isEmpty()) ws_.session.DirPath = folder;
}

bool BatchRun::anyListedPictureWouldBeReplaced() {
    guard_.reset();
    for (const QString& path : ws_.list.entries()) {
        if (guard_.wouldReplaceListed(ws_.list, OutputName(OutputPathOf(ws_.session.DirPath, path), kJpg)))
            return true;
    }
    return false;
}

void BatchRun::StartBatch() {
    const int count = ws_.list.count();
    if (count == 0) return ws_.dialogs->warn(QStringLiteral("Вы не выбрали картинки!"));
    if (ws_.session.DirPath.isEmpty())
        return ws_.dialogs->warn(QStringLiteral("Вы не указали папку для сохранения картинок!"));
    if (count == 1) return ws_.dialogs->warn(QStringLiteral("Вы выбрали только одну картинку!"));
    // A run never writes over a picture that is on the list.
    if (anyListedPictureWouldBeReplaced())
        return ws_.dialogs->warn(QStringLiteral(
            "Выберите другую папку для сохранения: картинки из списка будут перезаписаны!"));

    ws_.session.Running = true;
    ws_.session.BatchIndex = -1;
    setButtons(false, true);
    ShowCurrentEntry(ws_);

    try {
        runLoop();
        setButtons(true, false);
        ws_.session.Running = false;
        ws_.dialogs->inform(QStringLiteral("Успешно завершено!"));
    } catch (const std::exception&) {
        // An error ends the run where it stands: Running stays set and Stop stays shown until
        // the user presses it; what was written stays written.
    }
}

void BatchRun::runLoop() {
    SessionState& s = ws_.session;
    while (s.BatchIndex + 1 < ws_.list.count()) {
        ++s.BatchIndex;
        ws_.list.setCurrent(s.BatchIndex);
        yield_();
        if (s.BatchIndex < ws_.list.count()) ws_.LastListPath = ws_.list.currentPath();

        s.CurrentPicture = ws_.LastListPath;
        ws_.preview.load(ws_.LastListPath);
        RefreshStamp(s, ws_.label);
        ApplyLeftRatio(s, ws_.label, ws_.preview);

        const QString output = OutputPathOf(s.DirPath, ws_.LastListPath);
        if (guard_.wouldReplaceListed(ws_.list, OutputName(output, kJpg)))
            throw Error(QStringLiteral("The output would replace a listed picture"));
        ExportStampedJpeg(output, ws_.label, ws_.preview, s.Level);

        if (!s.Running) break;
    }
}

void BatchRun::StopBatch() {
    ws_.session.Running = false;
    setButtons(true, false);
}

void BatchRun::RunButtonsTick() {
    setButtons(true, ws_.session.Running ? stopVisible_ : false);
}

}  // namespace vm
