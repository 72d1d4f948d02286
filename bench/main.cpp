// Measures the program's per-picture work against the least any stamping program must do,
// against ImageMagick, and through the real batch run; see PrintUsage.

#include "bench/camera_metadata.h"
#include "bench/inputs.h"
#include "bench/measurements.h"
#include "bench/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace {

using namespace vm::bench;
using vm::JpegMarker;
using vm::StampBacking;

struct Options {
    int runs = 5;
    int copies = 4;
    QList<QSize> sizes{QSize(4240, 2832), QSize(6000, 4000)};
    QString convert = QStringLiteral("/usr/bin/convert");  // Debian's ImageMagick 6
    bool stamping = true;                                  // the program path, the floor, ImageMagick and the batch
    bool extras = true;                                    // the batch with the extra options on and off
    bool look = true;                                      // the batch with the stamp's look options on and off
    bool keptBlocks = true;                                // the batch keeping the source's blocks, and the floor
};

void printUsage() {
    std::printf(
        "usage: vistamark_bench [--runs=N] [--copies=N] [--sizes=WxH,...] [--convert=PATH] [--cases=...]\n"
        "  --runs     repetitions of every measurement, interleaved (default 5)\n"
        "  --copies   pictures per size in the batch run (default 4, at least 2; twice as many for extras)\n"
        "  --sizes    picture sizes (default 4240x2832,6000x4000)\n"
        "  --convert  ImageMagick's convert (default /usr/bin/convert)\n"
        "  --cases    stamping, extras, look, keptblocks, comma-separated (default all four)\n");
}

int positiveNumber(const QString& option, const QString& text, int least) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < least)
        throw std::invalid_argument(QStringLiteral("%1 needs a whole number of at least %2, not \"%3\"")
                                        .arg(option)
                                        .arg(least)
                                        .arg(text)
                                        .toStdString());
    return value;
}

// Large enough for the stamp at its place, small enough for the program to accept.
QList<QSize> sizes(const QString& text) {
    static const QRegularExpression kPattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    constexpr qint64 kMaxPixels = qint64{1} << 28;
    QList<QSize> sizes;
    for (const QString& item : text.split(u',')) {
        const QRegularExpressionMatch match = kPattern.match(item);
        const QSize size = match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
        if (size.width() < 320 || size.height() < 240 || qint64{size.width()} * size.height() > kMaxPixels)
            throw std::invalid_argument(
                "--sizes needs WIDTHxHEIGHT items of at least 320x240 and at most 2^28 "
                "pixels, not \"" +
                item.toStdString() + "\"");
        sizes << size;
    }
    return sizes;
}

void cases(const QString& text, Options& options) {
    options.stamping = options.extras = options.look = options.keptBlocks = false;
    for (const QString& item : text.split(u',')) {
        if (item == u"stamping")
            options.stamping = true;
        else if (item == u"extras")
            options.extras = true;
        else if (item == u"look")
            options.look = true;
        else if (item == u"keptblocks")
            options.keptBlocks = true;
        else
            throw std::invalid_argument("--cases takes stamping, extras, look and keptblocks, not \"" +
                                        item.toStdString() + "\"");
    }
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const QString name = arg.section(u'=', 0, 0), value = arg.section(u'=', 1);
        if (name == u"--runs")
            options.runs = positiveNumber(name, value, 1);
        else if (name == u"--copies")
            options.copies = positiveNumber(name, value, 2);
        else if (name == u"--sizes")
            options.sizes = sizes(value);
        else if (name == u"--convert")
            options.convert = value;
        else if (name == u"--cases")
            cases(value, options);
        else
            throw std::invalid_argument("unknown option \"" + arg.toStdString() + "\"");
    }
    if (options.stamping && !QFileInfo(options.convert).isExecutable())
        throw std::invalid_argument("ImageMagick's convert is not at " + options.convert.toStdString() +
                                    " (install imagemagick or give --convert=PATH)");
    return options;
}

// Every run writes into empty folders, so that each output is a new file and a run that
// wrote nothing is seen.
QString emptyFolder(const QString& path) {
    if (!QDir(path).removeRecursively() || !QDir().mkpath(path))
        throw std::runtime_error("cannot empty " + path.toStdString());
    return path;
}

// A case's folder for pictures of size, named after the case.
QString caseFolder(const QString& work, QSize size, const QString& name) {
    return work + QStringLiteral("/%1x%2-%3").arg(size.width()).arg(size.height()).arg(name);
}

// Writes a case's copies input pictures into folder/in.
PictureSet inputsOfCase(const QString& folder, QSize size, int copies, const QList<JpegMarker>& markers = {}) {
    std::fprintf(stderr, "%dx%d: writing %d input pictures into %s\n", size.width(), size.height(), copies,
                 qPrintable(folder));
    return makePictureSet(folder + QStringLiteral("/in"), size, copies, markers);
}

// One run of a case's measurements: each once, the run's own first and the others in turn
// after it, so that neither a slow spell of the machine nor the cost of memory that the first
// process after a pause takes fresh from the system falls on one measurement alone.
template <std::size_t N>
void measureInTurn(const std::function<void()> (&measurements)[N], int run) {
    for (std::size_t i = 0; i < N; ++i) measurements[(static_cast<std::size_t>(run) + i) % N]();
}

SizeReport measureSize(const Options& options, const QString& work, QSize size) {
    const QString folder = caseFolder(work, size, QStringLiteral("stamping"));
    SizeReport report;
    report.set = inputsOfCase(folder, size, options.copies);
    report.idleKb = measureIdle().peakKb;
    for (int run = 0; run < options.runs; ++run) {
        std::fprintf(stderr, "%dx%d: run %d of %d\n", size.width(), size.height(), run + 1, options.runs);
        const QString out = emptyFolder(folder + QStringLiteral("/out"));
        const QString batchOut = emptyFolder(folder + QStringLiteral("/batch"));
        const std::function<void()> measurements[] = {
            [&] { report.program.add(measureProgramPath(report.set, out)); },
            [&] { report.floor.add(measureFloor(report.set, out)); },
            [&] { report.twoThreadFloor.add(measureTwoThreadFloor(report.set, out)); },
            [&] { report.magick.add(measureImageMagick(options.convert, report.set, out)); },
            [&] {
                report.batch.add(
                    measureBatch(report.set, batchOut, BatchOptions::None, StampBacking::None, FirstPicture::Decoded));
            },
        };
        measureInTurn(measurements, run);
    }
    return report;
}

ExtrasReport measureExtras(const Options& options, const QString& work, QSize size) {
    const QString folder = caseFolder(work, size, QStringLiteral("camera"));
    ExtrasReport report;
    // Turned pictures cannot be encoded while they decode; each lets the next one decode while
    // it encodes instead, which the first picture of a run has no earlier one to do. Twice the
    // pictures keep that start from standing for a long run's cost per picture.
    report.set = inputsOfCase(folder, size, 2 * options.copies, cameraMarkers());
    for (int run = 0; run < options.runs; ++run) {
        std::fprintf(stderr, "%dx%d camera pictures: run %d of %d\n", size.width(), size.height(), run + 1,
                     options.runs);
        // Each run's pair in turn first, as with the other measurements.
        for (const bool extras : {run % 2 == 0, run % 2 != 0}) {
            const ProcessCost cost = measureBatch(report.set, emptyFolder(folder + QStringLiteral("/batch")),
                                                  extras ? BatchOptions::Every : BatchOptions::None);
            (extras ? report.on : report.off).add(cost);
        }
    }
    return report;
}

LookReport measureLook(const Options& options, const QString& work, QSize size) {
    const QString folder = caseFolder(work, size, QStringLiteral("look"));
    LookReport report;
    report.set = inputsOfCase(folder, size, options.copies);
    const auto batch = [&](Series& series, BatchOptions batchOptions, StampBacking backing) {
        series.add(measureBatch(report.set, emptyFolder(folder + QStringLiteral("/batch")), batchOptions, backing));
    };
    for (int run = 0; run < options.runs; ++run) {
        std::fprintf(stderr, "%dx%d stamp's look: run %d of %d\n", size.width(), size.height(), run + 1, options.runs);
        const std::function<void()> measurements[] = {
            [&] { batch(report.off, BatchOptions::None, StampBacking::None); },
            [&] { batch(report.outlined, BatchOptions::StampLook, StampBacking::Outline); },
            [&] { batch(report.shadowed, BatchOptions::StampLook, StampBacking::Shadow); },
            [&] { batch(report.boxed, BatchOptions::StampLook, StampBacking::Box); },
        };
        measureInTurn(measurements, run);
    }
    return report;
}

KeptBlocksReport measureKeptBlocks(const Options& options, const QString& work, QSize size) {
    const QString folder = caseFolder(work, size, QStringLiteral("kept"));
    KeptBlocksReport report;
    report.set = inputsOfCase(folder, size, options.copies);
    report.restartSet = withRestartMarkers(report.set, folder + QStringLiteral("/in-restarts"));
    report.idleWindowKb = measureIdleWindow().peakKb;
    for (int run = 0; run < options.runs; ++run) {
        std::fprintf(stderr, "%dx%d kept blocks: run %d of %d\n", size.width(), size.height(), run + 1, options.runs);
        const QString out = emptyFolder(folder + QStringLiteral("/out"));
        const std::function<void()> measurements[] = {
            [&] { report.floor.add(measureFloor(report.set, out)); },
            [&] {
                report.atTop.add(measureBatch(report.set, emptyFolder(folder + QStringLiteral("/batch")),
                                              BatchOptions::KeptBlocksAtTop));
            },
            [&] {
                report.atBottomRight.add(measureBatch(report.set, emptyFolder(folder + QStringLiteral("/batch")),
                                                      BatchOptions::KeptBlocksAtBottomRight));
            },
            [&] {
                report.restartsAtBottomRight.add(measureBatch(report.restartSet,
                                                              emptyFolder(folder + QStringLiteral("/batch")),
                                                              BatchOptions::KeptBlocksAtBottomRight));
            },
        };
        measureInTurn(measurements, run);
    }
    return report;
}

}  // namespace

int main(int argc, char** argv) {
    // Every child that starts the program's window system does so without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Options options;
    try {
        options = parseOptions(argc, argv);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "vistamark_bench: %s\n", error.what());
        printUsage();
        return 2;
    }
    try {
        const QTemporaryDir work;
        if (!work.isValid()) throw std::runtime_error("cannot create a temporary folder");
        // Qt wants a private runtime folder and warns in every child without one.
        if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(work.path()));
        for (const QSize size : options.sizes) {
            if (options.stamping) printReport(measureSize(options, work.path(), size));
            if (options.extras) printExtrasReport(measureExtras(options, work.path(), size));
            if (options.look) printLookReport(measureLook(options, work.path(), size));
            if (options.keptBlocks) printKeptBlocksReport(measureKeptBlocks(options, work.path(), size));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vistamark_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
