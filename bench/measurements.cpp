#include "bench/measurements.h"

#include "bench/instant_dialogs.h"
#include "bench/scene.h"
#include "stamp/export.h"
#include "picture/jpeg_codec.h"
#include "stamp/placement.h"
#include "stamp/refresh_stamp.h"
#include "stamp/regional_format.h"
#include "stamp/stamp_painter.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <memory>
#include <stdexcept>

namespace vm::bench {

namespace {

const QString kBatchDone = QStringLiteral("Успешно завершено!");

// Brings a fresh child to where the program stands once its window is up: an application,
// the region's date format, and the stamp font loaded by drawing the stamp once. None of this
// is timed; all of it counts in the child's peak memory, as it does in the program's.
void StartProgramProcess() {
    static int argc = 1;
    static char name[] = "vistamark_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives until the child's _exit
    SetCurrentRegionalFormat(RegionalFormat{});
    StampLabel label;
    label.setText(kStampText);
    QImage scratch(label.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter painter(&scratch);
    DrawStampText(painter, QPoint(0, 0), label.text(), label.font());
}

// The stamp as the user left it: date and time with the inscription, dragged to the scene's
// place on a picture of this width.
void SetUpStamp(SessionState& session, StampLabel& label, int pictureWidth) {
    session.Date = QStringLiteral("0");
    session.Text = kInscription;
    session.Level = kLevel;
    session.LeftRatio = static_cast<double>(kStampLeft) / pictureWidth;
    label.setLabelTop(kStampTop);
}

void ExpectStamp(const StampLabel& label) {
    if (label.text() != kStampText || label.LabelLeft() != kStampLeft)
        throw std::runtime_error(QStringLiteral("the program stamped \"%1\" at x %2, not \"%3\" at x %4")
                                     .arg(label.text()).arg(label.LabelLeft()).arg(kStampText).arg(kStampLeft)
                                     .toStdString());
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

ProcessCost MeasureIdle() {
    return RunInChild([] {
        StartProgramProcess();
        return Timing{};
    });
}

ProcessCost MeasureProgramPath(const PictureSet& set, const QString& outFolder) {
    return RunInChild([&] {
        StartProgramProcess();
        SessionState session;
        StampLabel label;
        Preview preview;
        SetUpStamp(session, label, set.size.width());
        session.CurrentPicture = set.paths.front();

        const Stopwatch watch;
        preview.load(session.CurrentPicture);
        RefreshStamp(session, label);
        ApplyLeftRatio(session, label, preview);
        ExportStampedJpeg(outFolder + QStringLiteral("/program.jpg"), label, preview, session.Level);
        const Timing timing = watch.elapsed();

        ExpectStamp(label);
        return timing;
    });
}

ProcessCost MeasureFloor(const PictureSet& set, const QString& outFolder) {
    return RunInChild([&] {
        StartProgramProcess();  // the same start as the program's, so that the peaks compare
        const Stopwatch watch;
        const QImage picture = DecodeJpeg(ReadAll(set.paths.front()));
        const CanvasRows rows{picture.width(), picture.height(),
                              [&picture](int y) { return picture.constScanLine(y); }};
        WriteAll(outFolder + QStringLiteral("/floor.jpg"), EncodeJpeg(rows, kQuality));
        return watch.elapsed();
    });
}

ProcessCost MeasureImageMagick(const QString& convert, const PictureSet& set, const QString& outFolder) {
    const QString place = QStringLiteral("+%1+%2").arg(kStampLeft).arg(kStampBaseline);
    return RunProgram({convert.toStdString(), set.paths.front().toStdString(), "-fill", "black", "-pointsize",
                       std::to_string(kStampPixelHeight), "-annotate", place.toStdString(),
                       kStampText.toStdString(), "-quality", std::to_string(kQuality),
                       (outFolder + QStringLiteral("/imagemagick.jpg")).toStdString()});
}

ProcessCost MeasureBatch(const PictureSet& set, const QString& outFolder) {
    return RunInChild([&] {
        StartProgramProcess();
        auto dialogs = std::make_unique<InstantDialogs>();
        InstantDialogs& shown = *dialogs;
        MainWindow window(std::move(dialogs));
        Workspace& ws = window.workspace();
        SetUpStamp(ws.session, ws.label, set.size.width());
        ws.session.DirPath = outFolder;
        window.show();
        // As a person starts a run: add the folder of pictures, which shows its first one.
        shown.folder = QFileInfo(set.paths.front()).path();
        window.N4Click();
        QCoreApplication::processEvents();
        if (ws.list.count() != set.paths.size() || !shown.messages.isEmpty())
            throw std::runtime_error("adding the pictures' folder failed: " + shown.messages.join(u"; ").toStdString());

        const Stopwatch watch;
        window.batch().StartBatch();
        const Timing timing = watch.elapsed();

        if (shown.messages != QStringList{kBatchDone})
            throw std::runtime_error("the batch run ended with: " + shown.messages.join(u"; ").toStdString());
        for (const QString& path : set.paths) {
            const QString output = outFolder + u'/' + QFileInfo(path).fileName();
            if (QFileInfo(output).size() == 0) throw std::runtime_error("the batch run wrote no " + output.toStdString());
        }
        ExpectStamp(ws.label);
        const double pictures = static_cast<double>(set.paths.size());
        return Timing{timing.seconds / pictures, timing.cpuSeconds / pictures};
    });
}

}  // namespace vm::bench
