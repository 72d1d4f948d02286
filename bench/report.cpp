/*
 * Turns the collected costs of repeated runs into printed tables and verdicts. Series gathers one
 * entry per run and reduces the entries to a median, a best time and a highest peak; the four
 * report functions print those figures first, then ratios between series against the fixed targets
 * above them. Plain reports divide the medians or bests of two series, while the extras and look
 * reports divide run by run and judge the median of the ratios. A FAIL is only printed: nothing is
 * returned or thrown.
 */
#include "bench/report.h"

#include "bench/scene.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace vm::bench {

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// Targets the program is held to. Decoding and encoding a picture on two threads at once, the
// program beats the floor, which does one after the other.
constexpr double kProgramOverFloor = 0.75;
constexpr double kProgramOverMagick = 0.5;
constexpr double kBatchOverFloor = 0.7;
constexpr double kBatchOverTwoThreadFloor = 1.1;
// Memory targets are multiples of the picture's size at 4 bytes per pixel. This one and the
// batch's are held against the whole peak, including what a process holds before it touches a
// picture.
constexpr double kPeakOverPixels = 2.5;
constexpr double kBatchPeakOverPixels = 2.0;
// This target and the next are held against the median of the ratios of paired runs, not against a
// ratio of medians.
constexpr double kExtrasOnOverOff = 1.1;
constexpr double kLookOnOverOff = 1.05;
// Keeping the blocks the stamp leaves alone is to cost a fifth of decoding and encoding, or half
// where every row above the stamp must be read, but for a picture whose restart markers tell
// where its rows start; in half the memory of the picture's pixels.
constexpr double kKeptAtTopOverFloor = 0.2;
constexpr double kKeptAtBottomRightOverFloor = 0.5;
constexpr double kKeptWithRestartsOverFloor = 0.2;
// Held only against the memory above that of the idle window, unlike the two peak targets above.
constexpr double kKeptPeakOverPixels = 0.5;

// Takes its own copy because sorting reorders it, while the caller's values must stay in run order
// for pairing. An even count averages the middle two: 1, 2, 4 and 10 give 3. The values must not
// be empty, here or in least.
double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double least(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// Peaks come in units of 1024 bytes, as Linux reports ru_maxrss, so one division gives megabytes
// of the same size as kMegabyte.
double megabytes(long kb) {
    return static_cast<double>(kb) / 1024.0;
}

// The column widths match the headings that each report prints above its rows; a change to one
// needs the other.
void printTimes(const char* name, const Series& series, const char* note = "") {
    std::printf("  %-24s %9.3f s %9.3f s %9.3f s %9.1f MB  %s\n", name, series.median(), series.best(),
                series.cpuBest(), megabytes(series.peakKb), note);
}

enum class Judged { OnBest, OnMedian };

// Time ratios are judged on the best runs, which other load on the machine inflates least, or
// on the medians where a target says so; both and the CPU times are shown. A program that uses
// two threads takes more CPU time than wall time.
void printTimeCheck(const char* name, const Series& a, const Series& b, double target, Judged judged = Judged::OnBest) {
    // The two bests may come from different runs: each series gives its own fastest.
    const double best = a.best() / b.best();
    const double median = a.median() / b.median();
    // Both ratios are printed, but only this one decides. With a best of 0.70 and a median of 0.80
    // against 0.75, the row passes on the best and would fail on the median.
    const double judgedRatio = judged == Judged::OnBest ? best : median;
    std::printf("  %-40s %6.2f %8.2f %8.2f   <= %.2f  %s%s\n", name, best, median, a.cpuBest() / b.cpuBest(), target,
                judgedRatio <= target ? "PASS" : "FAIL", judged == Judged::OnMedian ? " (median)" : "");
}

// The empty 17-character field spans the median and CPU columns of the time rows, which memory has
// no values for. Unlike a time ratio, a value equal to its target fails.
void printMemoryCheck(const char* name, double value, double target) {
    std::printf("  %-40s %6.2f %17s   <  %.2f  %s\n", name, value, "", target, value < target ? "PASS" : "FAIL");
}

void printInfo(const char* name, double value) {
    std::printf("  %-40s %6.2f %17s   (for reference)\n", name, value, "");
}

}  // namespace

// The two vectors grow together, so an index means the same run in both. Memory keeps only the
// highest peak: runs of 90000, 95000 and 93000 leave 95000.
void Series::add(const ProcessCost& cost) {
    seconds.push_back(cost.timing.seconds);
    cpuSeconds.push_back(cost.timing.cpuSeconds);
    peakKb = std::max(peakKb, cost.peakKb);
}

double Series::median() const {
    return medianOf(seconds);
}
double Series::best() const {
    return least(seconds);
}
// May stem from another run than best(), as each takes its own minimum.
double Series::cpuBest() const {
    return least(cpuSeconds);
}

void printReport(const SizeReport& r) {
    const int w = r.set.size.width(), h = r.set.size.height();
    // In kilobytes, to divide the peaks directly: 4000 x 3000 pixels make 46875, printed below as
    // 45.8 MB. Starting with 4.0 keeps the whole product in floating point.
    const double pixelKb = 4.0 * w * h / 1024.0;
    std::printf("\n=== %dx%d (%.1f megapixels), input %.2f MB at quality %d, %zu runs, output quality %d ===\n", w, h,
                w * static_cast<double>(h) / 1e6, static_cast<double>(r.set.fileBytes) / kMegabyte, kInputQuality,
                r.program.seconds.size(), kQuality);
    std::printf("  %-24s %11s %11s %11s %12s\n", "", "wall median", "wall best", "CPU best", "peak RSS");
    printTimes("program path", r.program);
    printTimes("floor (decode+encode)", r.floor);
    printTimes("two-thread floor", r.twoThreadFloor, "(decode feeding the encoder)");
    printTimes("ImageMagick convert", r.magick, "(whole program, all threads)");
    char batchNote[64];
    std::snprintf(batchNote, sizeof batchNote, "(run over %zu pictures)", static_cast<size_t>(r.set.paths.size()));
    printTimes("batch run, per picture", r.batch, batchNote);
    // The empty field is as wide as the three time columns with their gaps, which puts the idle
    // memory under the peak heading.
    std::printf("  %-24s %35s %9.1f MB  (started, stamp drawn once)\n", "idle program process", "",
                megabytes(r.idleKb));
    std::printf("  pixel size 4 x %d x %d = %.1f MB\n\n", w, h, pixelKb / 1024.0);

    std::printf("  %-40s %6s %8s %8s\n", "", "best", "median", "CPU");
    printTimeCheck("program / floor", r.program, r.floor, kProgramOverFloor);
    printTimeCheck("program / ImageMagick", r.program, r.magick, kProgramOverMagick);
    // The batch rows are judged on medians, the single-picture rows above on bests.
    printTimeCheck("batch per picture / floor", r.batch, r.floor, kBatchOverFloor, Judged::OnMedian);
    printTimeCheck("batch per picture / two-thread floor", r.batch, r.twoThreadFloor, kBatchOverTwoThreadFloor,
                   Judged::OnMedian);
    printMemoryCheck("peak RSS program / pixel size", static_cast<double>(r.program.peakKb) / pixelKb, kPeakOverPixels);
    // Subtracting the idle peak leaves roughly what handling the picture added; the check above it
    // still judges the whole peak.
    printInfo("peak RSS program above idle / pixel size", static_cast<double>(r.program.peakKb - r.idleKb) / pixelKb);
    printInfo("peak RSS floor / pixel size", static_cast<double>(r.floor.peakKb) / pixelKb);
    printMemoryCheck("peak RSS batch run / pixel size", static_cast<double>(r.batch.peakKb) / pixelKb,
                     kBatchPeakOverPixels);
    printInfo("peak RSS ImageMagick / pixel size", static_cast<double>(r.magick.peakKb) / pixelKb);
    std::fflush(stdout);
}

// The two batches of a run ran back to back, so their ratio is the least touched by the
// machine's other load; the target is judged on the median of those ratios.
void printExtrasReport(const ExtrasReport& r) {
    const int w = r.set.size.width(), h = r.set.size.height();
    std::printf(
        "\n=== extra options, %dx%d camera pictures (EXIF with orientation and thumbnail, XMP, ICC), "
        "input %.2f MB, %zu runs ===\n",
        w, h, static_cast<double>(r.set.fileBytes) / kMegabyte, r.on.seconds.size());
    std::printf("  %-24s %11s %11s %11s %12s\n", "", "wall median", "wall best", "CPU best", "peak RSS");
    printTimes("batch, options off", r.off, "(per picture)");
    printTimes("batch, every option on", r.on, "(per picture)");
    std::vector<double> ratios;
    std::printf("\n  on / off by run:");
    // Index i must be the same run in both series, and off needs at least as many runs as on.
    // Sorting or dropping entries in either would pair unrelated runs.
    for (size_t i = 0; i < r.on.seconds.size(); ++i) {
        ratios.push_back(r.on.seconds[i] / r.off.seconds[i]);
        std::printf(" %.3f", ratios.back());
    }
    const double median = medianOf(ratios);
    std::printf("\n  %-40s %6s %8s %8s\n", "", "median", "best", "CPU");
    // Median comes first here and best second, the reverse of printTimeCheck, because the median
    // alone is judged. Ratios of 1.05, 1.20 and 1.08 give 1.08 and pass at 1.10, despite the one
    // slow run.
    std::printf("  %-40s %6.3f %8.3f %8.3f   <= %.2f  %s\n", "batch per picture, options on / off", median,
                r.on.best() / r.off.best(), r.on.cpuBest() / r.off.cpuBest(), kExtrasOnOverOff,
                median <= kExtrasOnOverOff ? "PASS" : "FAIL");
    std::fflush(stdout);
}

// Each backing against the run's batch with the options off, judged on the median of the runs'
// ratios, as for the extra options.
void printLookReport(const LookReport& r) {
    const int w = r.set.size.width(), h = r.set.size.height();
    std::printf(
        "\n=== the stamp's look, %dx%d, digits %d %% of the shorter side, bottom right, input %.2f MB, %zu runs ===\n",
        w, h, kStampHeightPercent, static_cast<double>(r.set.fileBytes) / kMegabyte, r.off.seconds.size());
    std::printf("  %-24s %11s %11s %11s %12s\n", "", "wall median", "wall best", "CPU best", "peak RSS");
    printTimes("batch, options off", r.off, "(per picture)");
    // The entries refer to the report's own series without copying them, so one table drives both
    // the time rows and the ratio rows, in the same order.
    const struct {
        const char* name;
        const Series& on;
    } backings[] = {{"outline", r.outlined}, {"shadow", r.shadowed}, {"box", r.boxed}};
    for (const auto& b : backings) printTimes((std::string("batch, ") + b.name).c_str(), b.on, "(per picture)");
    std::printf("\n  %-40s %6s %8s %8s\n", "", "median", "best", "CPU");
    for (const auto& b : backings) {
        std::vector<double> ratios;
        // All three backings are divided by the same off series, so one disturbed off run shifts
        // that run's ratio for each of them.
        for (size_t i = 0; i < b.on.seconds.size(); ++i) ratios.push_back(b.on.seconds[i] / r.off.seconds[i]);
        const double median = medianOf(ratios);
        std::printf("  %-40s %6.3f %8.3f %8.3f   <= %.2f  %s\n", (std::string(b.name) + " on / off").c_str(), median,
                    b.on.best() / r.off.best(), b.on.cpuBest() / r.off.cpuBest(), kLookOnOverOff,
                    median <= kLookOnOverOff ? "PASS" : "FAIL");
    }
    std::fflush(stdout);
}

// Here each target is judged on the ratio of two medians through printTimeCheck, not on paired
// runs. All three batch series are compared with the one floor series, including the one whose
// input has restart markers.
void printKeptBlocksReport(const KeptBlocksReport& r) {
    const int w = r.set.size.width(), h = r.set.size.height();
    std::printf("\n=== source's blocks kept, %dx%d, input %.2f MB, %zu runs ===\n", w, h,
                static_cast<double>(r.set.fileBytes) / kMegabyte, r.floor.seconds.size());
    std::printf("  %-24s %11s %11s %11s %12s\n", "", "wall median", "wall best", "CPU best", "peak RSS");
    printTimes("floor (decode+encode)", r.floor);
    printTimes("batch, stamp at the top", r.atTop, "(per picture)");
    printTimes("batch, at bottom right", r.atBottomRight, "(per picture)");
    printTimes("  with restart markers", r.restartsAtBottomRight, "(per picture)");
    std::printf("  idle window: %.1f MB peak RSS\n", megabytes(r.idleWindowKb));
    const double pixelKb = 4.0 * w * h / 1024.0;
    std::printf("\n  %-40s %6s %8s %8s\n", "", "best", "median", "CPU");
    printTimeCheck("batch at the top / floor", r.atTop, r.floor, kKeptAtTopOverFloor, Judged::OnMedian);
    printTimeCheck("batch at bottom right / floor", r.atBottomRight, r.floor, kKeptAtBottomRightOverFloor,
                   Judged::OnMedian);
    printTimeCheck("  with restart markers / floor", r.restartsAtBottomRight, r.floor, kKeptWithRestartsOverFloor,
                   Judged::OnMedian);
    // The worst of the three batches stands for all in the memory rows. For 4000 x 3000 pixels it
    // must stay less than 23437.5 KB above the idle window's peak to pass at 0.5.
    const long peakKb = std::max({r.atTop.peakKb, r.atBottomRight.peakKb, r.restartsAtBottomRight.peakKb});
    printInfo("peak RSS batch / pixel size", static_cast<double>(peakKb) / pixelKb);
    printMemoryCheck("peak RSS above idle window / pixel size", static_cast<double>(peakKb - r.idleWindowKb) / pixelKb,
                     kKeptPeakOverPixels);
    std::fflush(stdout);
}

}  // namespace vm::bench
