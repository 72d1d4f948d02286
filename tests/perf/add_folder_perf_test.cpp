/*
 * Times addFolder on a folder of 20,000 empty .jpg files, with the folder choice queued in the
 * scripted dialogs beforehand.
 */
#include "list/list_commands.h"
#include "tests/list/workspace_fixture.h"

#include <QElapsedTimer>

namespace vm::test {
namespace {

using AddFolderPerfTest = WorkspaceTest;

TEST_F(AddFolderPerfTest, TwentyThousandPicturesAreAddedQuickly) {
    const QString folder = makeFolder(QStringLiteral("many"));
    constexpr int kCount = 20000;
    for (int i = 0; i < kCount; ++i) {
        QFile file(folder + QStringLiteral("/%1.jpg").arg(i, 5, 10, QChar(u'0')));
        // The files stay without content, so the full count below is reached only if addFolder
        // takes them without needing a readable picture.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    dialogs_.folders.push_back(folder);

    QElapsedTimer timer;
    timer.start();
    addFolder(ws_);
    const qint64 elapsed = timer.elapsed();

    EXPECT_EQ(ws_.list.count(), kCount);
    EXPECT_LT(elapsed, 1000) << "adding a folder of " << kCount << " pictures took " << elapsed << " ms";
}

}  // namespace
}  // namespace vm::test
