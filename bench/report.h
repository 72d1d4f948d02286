#pragma once

#include "bench/inputs.h"
#include "bench/processes.h"

#include <vector>

namespace vm::bench {

// The repeated runs of one measurement.
struct Series {
    std::vector<double> seconds;
    std::vector<double> cpuSeconds;
    long peakKb = 0;  // the highest of all runs

    void add(const ProcessCost& cost);
    double median() const;
    double best() const;
    double cpuBest() const;
};

struct SizeReport {
    PictureSet set;
    long idleKb = 0;
    Series program;
    Series floor;
    Series twoThreadFloor;
    Series magick;
    Series batch;  // per picture
};

// The batch run over camera pictures with every extra option on against all of them off,
// measured in pairs, one pair per run.
struct ExtrasReport {
    PictureSet set;
    Series off;  // per picture
    Series on;   // per picture
};

// The batch run with the options of the stamp's look on, one backing after another, against all
// of them off, measured together, once each a run.
struct LookReport {
    PictureSet set;
    Series off;  // per picture
    Series outlined;
    Series shadowed;
    Series boxed;
};

// The batch run keeping the source's blocks, with the stamp near the top and in the bottom-right
// corner, and in that corner of pictures with restart markers, against the floor.
struct KeptBlocksReport {
    PictureSet set;
    Series floor;
    Series atTop;          // per picture
    Series atBottomRight;  // per picture
    // The same pictures with a restart marker after every row of MCUs.
    PictureSet restartSet;
    Series restartsAtBottomRight;  // per picture
    // The program with its window up and nothing listed: what a run's peak is measured above,
    // since it does not grow with the pictures.
    long idleWindowKb = 0;
};

// One table per picture size: the times, then each ratio against its target.
void printReport(const SizeReport& report);
void printExtrasReport(const ExtrasReport& report);
void printLookReport(const LookReport& report);
void printKeptBlocksReport(const KeptBlocksReport& report);

}  // namespace vm::bench
