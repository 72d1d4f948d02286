/*
 * Holds filling and removing on a list of 100,000 entries to one second per step. The fixture
 * builds the paths before it starts the timer, and each call of lap ends one measurement and
 * begins the next, so its place among the list calls decides what is timed.
 */
#include "list/list_commands.h"
#include "tests/list/workspace_fixture.h"

#include <QElapsedTimer>

namespace vm::test {
namespace {

constexpr int kEntries = 100000;
constexpr qint64 kBoundMs = 1000;

QStringList manyPaths(int count) {
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) paths << QStringLiteral("/pictures/%1.jpg").arg(i);
    return paths;
}

class LargeListTest : public WorkspaceTest {
protected:
    LargeListTest() : paths_(manyPaths(kEntries)) { timer_.start(); }

    qint64 lap() { return timer_.restart(); }

    const QStringList paths_;
    QElapsedTimer timer_;
};

TEST_F(LargeListTest, FillingTakesLittleTime) {
    // Discards the time since the fixture was built.
    lap();
    ws_.list.setEntries(paths_);
    EXPECT_LT(lap(), kBoundMs) << "setEntries";
    ws_.list.setCurrent(kEntries / 2);
    ws_.list.select(kEntries / 2);

    // This lap began at the check above, so it includes setting the current entry and the
    // selection. Both must still be in place after the appends.
    for (const QString& path : paths_) ws_.list.append(path);
    EXPECT_LT(lap(), kBoundMs) << "append one by one";
    EXPECT_EQ(ws_.list.count(), 2 * kEntries);
    EXPECT_EQ(ws_.list.current(), kEntries / 2);
    EXPECT_TRUE(ws_.list.isSelected(kEntries / 2));
}

// The selection as the list view makes it: one range by Shift+click or Ctrl+A, or many
// single entries by Ctrl+click. Removing must not cost the entries times the ranges.
class LargeListRemoveTest : public LargeListTest {
protected:
    // The list holds `paths` and the selection names its entries.
    void removeAndTime(const QItemSelection& selection, const QString& expectedFirst) {
        ws_.list.selectionModel()->select(selection, QItemSelectionModel::Select);
        ws_.list.setCurrent(0);

        lap();
        removeSelected(ws_);
        const qint64 elapsed = lap();

        EXPECT_EQ(dialogs_.shown.size(), 1);
        // Fatal, because the lines below read entries by index and need this count.
        ASSERT_EQ(ws_.list.count(), kEntries / 2);
        EXPECT_EQ(ws_.list.at(0), expectedFirst);
        // The last path survives both selections: its index, 99999, is odd and lies in the upper
        // half.
        EXPECT_EQ(ws_.list.at(kEntries / 2 - 1), paths_.last());
        EXPECT_LT(elapsed, kBoundMs) << "removing " << kEntries / 2 << " entries took " << elapsed << " ms";
    }
};

TEST_F(LargeListRemoveTest, HalfTheEntriesAsOneRange) {
    ws_.list.setEntries(paths_);
    const QItemSelection firstHalf(ws_.list.index(0), ws_.list.index(kEntries / 2 - 1));
    removeAndTime(firstHalf, paths_[kEntries / 2]);
}

TEST_F(LargeListRemoveTest, EveryOtherEntry) {
    ws_.list.setEntries(paths_);
    QItemSelection evenEntries;
    // Makes 50,000 ranges of one entry each. Entry 0 is among them, so paths_[1] becomes the first
    // entry.
    for (int i = 0; i < kEntries; i += 2) evenEntries.select(ws_.list.index(i), ws_.list.index(i));
    removeAndTime(evenEntries, paths_[1]);
}

}  // namespace
}  // namespace vm::test
