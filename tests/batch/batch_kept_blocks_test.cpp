#include "core/messages.h"
#include "tests/batch/batch_fixture.h"

namespace vm::test {
namespace {

using BatchKeptBlocksTest = BatchTest;

// With the blocks kept, each picture that had to be encoded whole is told as it is written,
// naming its output; the run itself still ends as a success.
TEST_F(BatchKeptBlocksTest, EachPictureEncodedWholeIsTold) {
    ws_.session.lossless = true;
    ws_.list.setEntries({source(QStringLiteral("a.jpg"), 10), source(QStringLiteral("b.bmp"), 11),
                         source(QStringLiteral("c.jpg"), 12)});
    QStringList notes;
    QObject::connect(&run_, &BatchRun::encodedWhole, [&](const QString& note) { notes << note; });
    run_.startBatch();
    EXPECT_EQ(notes,
              QStringList{message::encodedWhole(output(QStringLiteral("b.jpg")), message::kBlocksSourceNotJpeg)});
    EXPECT_EQ(dialogs_.shown.last(), kDone);
}

}  // namespace
}  // namespace vm::test
