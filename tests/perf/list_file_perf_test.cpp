#include "core/list_file.h"
#include "tests/support/file_fixture.h"

#include <malloc.h>
#include <algorithm>
#include <ctime>

namespace vm {
namespace {

double threadCpuMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

using ListFilePerf = test::FolderTest;

// Timed on the thread's own processor time so that other work on the machine does not count.
// The first load in a process also pays for fresh memory pages, which in a virtual machine can
// cost as much as the loading itself; the bound is for the loading, so one load goes first, and
// the process keeps the memory that load frees: otherwise the C library hands its large blocks
// back to the system at once, and every load pays for fresh pages again (6,000 faults, ten times
// the loading, once other tests have run in the same process). The fastest of three loads is
// held to the bound.
TEST_F(ListFilePerf, HundredThousandEntriesLoadQuickly) {
    QStringList entries;
    for (int i = 0; i < 100000; ++i)
        entries.append(QStringLiteral("/home/user/Фото/Отпуск %1/IMG_%2.JPG").arg(i / 100).arg(i, 6, 10, QChar(u'0')));
    saveListFile(pathOf("list.txt"), entries);
    constexpr int kLargestPooledBlock = 32 << 20;  // the most the C library allows
    mallopt(M_MMAP_THRESHOLD, kLargestPooledBlock);
    mallopt(M_TRIM_THRESHOLD, 4 * kLargestPooledBlock);
    ASSERT_EQ(loadListFile(pathOf("list.txt")), entries);

    double fastest = 0;
    for (int run = 0; run < 3; ++run) {
        const double start = threadCpuMilliseconds();
        const QStringList loaded = loadListFile(pathOf("list.txt"));
        const double elapsed = threadCpuMilliseconds() - start;
        EXPECT_EQ(loaded.size(), entries.size());
        fastest = run == 0 ? elapsed : std::min(fastest, elapsed);
    }
    EXPECT_LT(fastest, 100.0);
}

}  // namespace
}  // namespace vm
