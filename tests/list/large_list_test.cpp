/*
 * Guards the list against work that grows with the square of its length. It fills a list of 100000
 * paths, at once and one by one, then removes half of them as one range or as single entries, and
 * holds each timed step to the same bound. The timer is shared by the fixture and restarted by
 * Lap, so whatever should not be counted must come before a Lap call.
 */
#include "list/list_commands.h"
#include "tests/list/workspace_fixture.h"

#include <QElapsedTimer>

namespace vm::testing {
namespace {

constexpr int kEntries = 100000;
constexpr qint64 kBoundMs = 1000;

QStringList ManyPaths(int count) {
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) paths << QStringLiteral("/pictures/%1.jpg").arg(i);
    return paths;
}

class LargeListTest : public WorkspaceTest {
protected:
    LargeListTest() : paths(ManyPaths(kEntries)) { timer.start(); }

    // Returns the milliseconds since the last call and starts the next measurement.
    qint64 Lap() { return timer.restart(); }

    const QStringList paths;
    QElapsedTimer timer;
};

TEST_F(LargeListTest, FillingTakesLittleTime) {
    // Throws away the time since the fixture was built.
    Lap();
    ws.list.setEntries(paths);
    EXPECT_LT(Lap(), kBoundMs) << "setEntries";
    // A current and a selected entry in the middle make the appends run with marks set; both must
    // still be at 50000 afterwards.
    ws.list.setCurrent(kEntries / 2);
    ws.list.select(kEntries / 2);

    for (const QString& path : paths) ws.list.append(path);
    EXPECT_LT(Lap(), kBoundMs) << "append one by one";
    EXPECT_EQ(ws.list.count(), 2 * kEntries);
    EXPECT_EQ(ws.list.current(), kEntries / 2);
    EXPECT_TRUE(ws.list.isSelected(kEntries / 2));
}

// The selection as the list view makes it: one range by Shift+click or Ctrl+A, or many
// single entries by Ctrl+click. Removing must not cost the entries times the ranges.
class LargeListRemoveTest : public LargeListTest {
protected:
    // The list holds `paths` and the selection names its entries.
    void RemoveAndTime(const QItemSelection& selection, const QString& expectedFirst) {
        ws.list.selectionModel()->select(selection, QItemSelectionModel::Select);
        // The current entry must be among the selected ones or the removal is refused; entry 0 is
        // in both selections used here.
        ws.list.setCurrent(0);

        Lap();
        RemoveSelected(ws);
        const qint64 elapsed = Lap();

        EXPECT_EQ(dialogs.shown.size(), 1);
        ASSERT_EQ(ws.list.count(), kEntries / 2);
        EXPECT_EQ(ws.list.at(0), expectedFirst);
        EXPECT_EQ(ws.list.at(kEntries / 2 - 1), paths.last());
        EXPECT_LT(elapsed, kBoundMs) << "removing " << kEntries / 2 << " entries took " << elapsed << " ms";
    }
};

TEST_F(LargeListRemoveTest, HalfTheEntriesAsOneRange) {
    ws.list.setEntries(paths);
    const QItemSelection firstHalf(ws.list.index(0), ws.list.index(kEntries / 2 - 1));
    RemoveAndTime(firstHalf, paths[kEntries / 2]);
}

TEST_F(LargeListRemoveTest, EveryOtherEntry) {
    ws.list.setEntries(paths);
    QItemSelection evenEntries;
    // Gives 50000 ranges of one entry each. Index 0 goes and the odd 99999 stays, so the remaining
    // list runs from paths[1] to the last path.
    for (int i = 0; i < kEntries; i += 2) evenEntries.select(ws.list.index(i), ws.list.index(i));
    RemoveAndTime(evenEntries, paths[1]);
}

}  // namespace
}  // namespace vm::testing
