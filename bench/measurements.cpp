#include "bench/measurements.h"

#include "bench/camera_metadata.h"
#include "bench/instant_dialogs.h"
#include "bench/scene.h"
#include "picture/decoding_picture.h"
#include "picture/exif_data.h"
#include "picture/jpeg_codec.h"
#include "picture/jpeg_metadata.h"
#include "stamp/placement.h"
#include "stamp/refresh_stamp.h"
#include "stamp/regional_format.h"
#include "stamp/stamp_look.h"
#include "stamp/stamp_painter.h"
#include "stamp/stamp_picture.h"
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
void startProgramProcess() {
    static int argc = 1;
    static char name[] = "vistamark_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives until the child's _exit
    StampLabel label;
    label.setText(kStampText);
    QImage scratch(label.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter painter(&scratch);
    drawStampText(painter, QPoint(0, 0), label.text(), label.font());
}

// The stamp as the user left it: date and time with the inscription, dragged to the scene's
// place on a picture of this width.
void setUpStamp(SessionState& session, StampLabel& label, StampPlacement& placement, int pictureWidth) {
    session.date = kDateAndTime;
    session.text = kInscription;
    session.level = kLevel;
    placement.setLeftRatio(static_cast<double>(kStampLeft) / pictureWidth);
    label.setLabelTop(kStampTop);
}

// The stamp said what it should where it should. One whose size follows the picture stands in
// the picture's bottom-right corner instead.
void expectStamp(const StampLabel& label, QSize picture, const QString& text) {
    const QPoint corner = label.look().followsPicture()
                              ? QPoint(picture.width() - label.width() - label.backingReach().right(),
                                       picture.height() - label.size().height() - label.backingReach().bottom())
                              : QPoint(kStampLeft, label.labelTop());
    if (label.text() != text || QPoint(label.labelLeft(), label.labelTop()) != corner)
        throw std::runtime_error(QStringLiteral("the program stamped \"%1\" at x %2, not \"%3\" at x %4")
                                     .arg(label.text())
                                     .arg(label.labelLeft())
                                     .arg(text)
                                     .arg(corner.x())
                                     .toStdString());
}

// The first value of a JPEG file's first quantization table; -1 without one.
int firstQuantizationValue(const QByteArray& jpeg) {
    const qsizetype at = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
    return at < 0 || at + 5 >= jpeg.size() ? -1 : static_cast<unsigned char>(jpeg[at + 5]);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// The start of a file, which holds a JPEG's tables after its metadata: checking an output must
// not take more memory than making it did.
QByteArray readHead(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return file.read(qint64{1} << 18);
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

ProcessCost measureIdle() {
    return runInChild([] {
        startProgramProcess();
        return Timing{};
    });
}

ProcessCost measureIdleWindow() {
    return runInChild([] {
        startProgramProcess();
        MainWindow window(std::make_unique<InstantDialogs>());
        window.show();
        QCoreApplication::processEvents();
        return Timing{};
    });
}

ProcessCost measureProgramPath(const PictureSet& set, const QString& outFolder) {
    return runInChild([&] {
        startProgramProcess();
        SessionState session;
        StampLabel label;
        Preview preview;
        StampPlacement placement(label, preview);
        setUpStamp(session, label, placement, set.size.width());
        const StampRecipe recipe =
            recipeFromSession(session, RegionalFormat{}, label.font(), placement.placeForEachPicture());
        // A picture is saved from the window once it is shown there.
        preview.load(set.paths.front());

        const Stopwatch watch;
        const StampedPicture stamped = stampPicture(
            set.paths.front(), recipe, outFolder + QStringLiteral("/program.jpg"), OutputKind::Jpeg, preview);
        const Timing timing = watch.elapsed();

        label.setText(stamped.text);
        placement.show(stamped.place);
        expectStamp(label, set.size, kStampText);
        return timing;
    });
}

ProcessCost measureFloor(const PictureSet& set, const QString& outFolder) {
    return runInChild([&] {
        startProgramProcess();  // the same start as the program's, so that the peaks compare
        const Stopwatch watch;
        const QImage picture = decodeJpeg(readAll(set.paths.front()));
        const CanvasRows rows{picture.width(), picture.height(),
                              [&picture](int y) { return picture.constScanLine(y); }};
        writeAll(outFolder + QStringLiteral("/floor.jpg"), encodeJpeg(rows, kQuality));
        return watch.elapsed();
    });
}

ProcessCost measureTwoThreadFloor(const PictureSet& set, const QString& outFolder) {
    return runInChild([&] {
        startProgramProcess();
        const Stopwatch watch;
        const QString& path = set.paths.front();
        DecodingPicture picture(PictureFile{path, pictureTypeOf(path), readAll(path)}, 1);
        const QSize size = picture.size();
        const CanvasRows rows{size.width(), size.height(), [&picture](int y) { return picture.row(y); }};
        writeAll(outFolder + QStringLiteral("/floor2.jpg"), encodeJpeg(rows, kQuality));
        return watch.elapsed();
    });
}

// The face is named: ImageMagick's own default comes from the Ghostscript fonts, which a
// machine without them lacks, and DejaVu Sans is the face the program's stamp gets here.
ProcessCost measureImageMagick(const QString& convert, const PictureSet& set, const QString& outFolder) {
    const QString place = QStringLiteral("+%1+%2").arg(kStampLeft).arg(kStampBaseline);
    return runProgram({convert.toStdString(), set.paths.front().toStdString(), "-font", "DejaVu-Sans", "-fill", "black",
                       "-pointsize", std::to_string(kStampPixelHeight), "-annotate", place.toStdString(),
                       kStampText.toStdString(), "-quality", std::to_string(kQuality),
                       (outFolder + QStringLiteral("/imagemagick.jpg")).toStdString()});
}

ProcessCost measureBatch(const PictureSet& set, const QString& outFolder, BatchOptions options, StampBacking backing,
                         FirstPicture first) {
    const bool extras = options == BatchOptions::Every;
    const bool keptBlocks =
        options == BatchOptions::KeptBlocksAtTop || options == BatchOptions::KeptBlocksAtBottomRight;
    return runInChild([&] {
        startProgramProcess();
        auto dialogs = std::make_unique<InstantDialogs>();
        InstantDialogs& shown = *dialogs;
        MainWindow window(std::move(dialogs));
        Workspace& ws = window.workspace();
        ws.regionalFormat = RegionalFormat{};
        if (extras) {
            ws.session.dateSource = DateSource::CaptureDate;
            ws.session.upright = true;
            ws.session.keepMetadata = true;
            ws.session.keepFileTime = true;
            ws.session.stampHeight = kStampHeightPercent;
            ws.session.backing = StampBacking::Outline;
            ws.placement.setLook(lookOf(ws.session));
            ws.placement.setRoomFractions({1.0, 1.0});
        }
        ws.session.lossless = keptBlocks;
        if (options == BatchOptions::KeptBlocksAtBottomRight || options == BatchOptions::StampLook) {
            ws.session.stampHeight = kStampHeightPercent;
            if (options == BatchOptions::StampLook) ws.session.backing = backing;
            ws.placement.setLook(lookOf(ws.session));
            ws.placement.setRoomFractions({1.0, 1.0});
        }
        // Upright, the camera pictures are as wide as they are stored tall.
        const bool quarterTurned = extras && (kCameraOrientation >= 5);
        setUpStamp(ws.session, ws.label, ws.placement, quarterTurned ? set.size.height() : set.size.width());
        ws.session.dirPath = outFolder;
        window.show();
        // As a person starts a run: add the folder of pictures, which shows its first one.
        shown.folder = QFileInfo(set.paths.front()).path();
        window.addFolder();
        QCoreApplication::processEvents();
        if (ws.list.count() != set.paths.size() || !shown.messages.isEmpty())
            throw std::runtime_error("adding the pictures' folder failed: " + shown.messages.join(u"; ").toStdString());
        // A run takes its first picture from the window where it can. Against the floor, every
        // picture of the run is decoded in it.
        if (first == FirstPicture::Decoded) ws.preview.clear();

        const Stopwatch watch;
        window.batch().startBatch();
        const Timing timing = watch.elapsed();

        if (shown.messages != QStringList{kBatchDone})
            throw std::runtime_error("the batch run ended with: " + shown.messages.join(u"; ").toStdString());
        for (const QString& path : set.paths) {
            const QString output = outFolder + u'/' + QFileInfo(path).fileName();
            if (QFileInfo(output).size() == 0)
                throw std::runtime_error("the batch run wrote no " + output.toStdString());
            // The options did their work: the output stands upright and says so.
            if (extras &&
                (jpegMetadataOf(output).icc.isEmpty() || readExif(jpegMetadataOf(output).exif).orientation != 1 ||
                 QFileInfo(output).lastModified() != QFileInfo(path).lastModified()))
                throw std::runtime_error("the batch run kept too little in " + output.toStdString());
            // The blocks were kept: the output has its source's quantization tables, not those of
            // the run's own quality.
            if (keptBlocks && firstQuantizationValue(readHead(output)) != firstQuantizationValue(readHead(path)))
                throw std::runtime_error("the batch run encoded " + output.toStdString() + " whole");
        }
        // The last picture is shown with its stamp: the time it was taken, which its capture date
        // and its file time both hold.
        expectStamp(ws.label, ws.preview.size(), stampTextAt(QFileInfo(ws.session.currentPicture).lastModified()));
        const double pictures = static_cast<double>(set.paths.size());
        return Timing{timing.seconds / pictures, timing.cpuSeconds / pictures};
    });
}

}  // namespace vm::bench
