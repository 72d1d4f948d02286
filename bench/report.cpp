#include "bench/report.h"

#include "bench/scene.h"

#include <algorithm>
#include <cstdio>

namespace vm::bench {

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// Targets the program is held to.
constexpr double kProgramOverFloor = 1.15;
constexpr double kProgramOverMagick = 0.5;
constexpr double kBatchOverFloor = 1.2;
constexpr double kPeakOverPixels = 2.5;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Least(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

double Megabytes(long kb) { return static_cast<double>(kb) / 1024.0; }

void PrintTimes(const char* name, const Series& series, const char* note = "") {
    std::printf("  %-24s %9.3f s %9.3f s %9.3f s %9.1f MB  %s\n", name, series.median(), series.best(),
                series.cpuBest(), Megabytes(series.peakKb), note);
}

// Time ratios are judged on the best runs, which other load on the machine inflates least;
// the medians and the CPU times are shown beside them.
void PrintTimeCheck(const char* name, const Series& a, const Series& b, double target) {
    const double best = a.best() / b.best();
    std::printf("  %-40s %6.2f %8.2f %8.2f   <= %.2f  %s\n", name, best, a.median() / b.median(),
                a.cpuBest() / b.cpuBest(), target, best <= target ? "PASS" : "FAIL");
}

void PrintMemoryCheck(const char* name, double value, double target) {
    std::printf("  %-40s %6.2f %17s   <  %.2f  %s\n", name, value, "", target, value < target ? "PASS" : "FAIL");
}

void PrintInfo(const char* name, double value) {
    std::printf("  %-40s %6.2f %17s   (for reference)\n", name, value, "");
}

}  // namespace

void Series::add(const ProcessCost& cost) {
    seconds.push_back(cost.timing.seconds);
    cpuSeconds.push_back(cost.timing.cpuSeconds);
    peakKb = std::max(peakKb, cost.peakKb);
}

double Series::median() const { return Median(seconds); }
double Series::best() const { return Least(seconds); }
double Series::cpuBest() const { return Least(cpuSeconds); }

void PrintReport(const SizeReport& r) {
    const int w = r.set.size.width(), h = r.set.size.height();
    const double pixelKb = 4.0 * w * h / 1024.0;
    std::printf("\n=== %dx%d (%.1f megapixels), input %.2f MB at quality %d, %zu runs, output quality %d ===\n",
                w, h, w * static_cast<double>(h) / 1e6, static_cast<double>(r.set.fileBytes) / kMegabyte,
                kInputQuality, r.program.seconds.size(), kQuality);
    std::printf("  %-24s %11s %11s %11s %12s\n", "", "wall median", "wall best", "CPU best", "peak RSS");
    PrintTimes("program path", r.program);
    PrintTimes("floor (decode+encode)", r.floor);
    PrintTimes("ImageMagick convert", r.magick, "(whole program, all threads)");
    char batchNote[64];
    std::snprintf(batchNote, sizeof batchNote, "(run over %zu pictures)", static_cast<size_t>(r.set.paths.size()));
    PrintTimes("batch run, per picture", r.batch, batchNote);
    std::printf("  %-24s %35s %9.1f MB  (started, stamp drawn once)\n", "idle program process", "",
                Megabytes(r.idleKb));
    std::printf("  pixel size 4 x %d x %d = %.1f MB\n\n", w, h, pixelKb / 1024.0);

    std::printf("  %-40s %6s %8s %8s\n", "", "best", "median", "CPU");
    PrintTimeCheck("program / floor", r.program, r.floor, kProgramOverFloor);
    PrintTimeCheck("program / ImageMagick", r.program, r.magick, kProgramOverMagick);
    PrintTimeCheck("batch per picture / floor", r.batch, r.floor, kBatchOverFloor);
    PrintMemoryCheck("peak RSS program / pixel size", r.program.peakKb / pixelKb, kPeakOverPixels);
    PrintInfo("peak RSS program above idle / pixel size", (r.program.peakKb - r.idleKb) / pixelKb);
    PrintInfo("peak RSS floor / pixel size", r.floor.peakKb / pixelKb);
    PrintInfo("peak RSS batch run / pixel size", r.batch.peakKb / pixelKb);
    PrintInfo("peak RSS ImageMagick / pixel size", r.magick.peakKb / pixelKb);
    std::fflush(stdout);
}

}  // namespace vm::bench
