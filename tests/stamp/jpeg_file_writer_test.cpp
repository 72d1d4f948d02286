#include "stamp/jpeg_file_writer.h"

#include "core/error.h"
#include "tests/support/file_fixture.h"

#include <optional>

namespace vm {
namespace {

using test::readBytes;

class JpegFileWriterTest : public test::FolderTest {
protected:
    // A source's bytes, which the pieces below are views of.
    const QByteArray source_ = QByteArray(3 << 20, 'd');
};

// The file holds the whole, however its start came: told as the whole begins, told otherwise
// than the whole turned out, or not told at all.
TEST_F(JpegFileWriterTest, TheFileIsTheWholeHoweverItsStartCame) {
    JpegPieces whole(QByteArray("head"));
    whole.keep(QByteArrayView(source_).first(2 << 20));
    whole.own("tail");
    JpegPieces asItBegins(QByteArray("head"));
    asItBegins.keep(QByteArrayView(source_).first(1 << 20));
    JpegPieces otherwise(QByteArray("other"));
    otherwise.keep(QByteArrayView(source_).first(1 << 20));
    const struct {
        const char* what;
        const JpegPieces* start;
    } cases[] = {
        {"the start the whole begins with", &asItBegins},
        {"a start the whole does not begin with", &otherwise},
        {"no start", nullptr},
    };
    const QString path = pathOf(QStringLiteral("out.jpg"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        JpegFileWriter writer(path);
        if (c.start) writer.start(*c.start);
        writer.finish(whole);
        writer.written().commit();
        EXPECT_EQ(readBytes(path), whole.joined());
        EXPECT_EQ(contents(), QStringList{QStringLiteral("out.jpg")});
    }
}

// A file left unfinished, or one that cannot be written, leaves nothing behind and no earlier
// file changed.
TEST_F(JpegFileWriterTest, AFileNotFinishedOrNotWrittenLeavesNothing) {
    const QString path = pathOf(QStringLiteral("out.jpg"));
    test::writeBytes(path, "earlier");
    JpegPieces start(QByteArray("head"));
    start.keep(QByteArrayView(source_).first(1 << 20));
    {
        JpegFileWriter started(path);
        started.start(start);
    }
    { JpegFileWriter notStarted(path); }
    EXPECT_EQ(contents(), QStringList{QStringLiteral("out.jpg")});
    EXPECT_EQ(readBytes(path), "earlier");

    const QString missing = pathOf(QStringLiteral("gone/out.jpg"));
    JpegFileWriter writer(missing);
    writer.start(start);
    writer.finish(start);
    EXPECT_THROW(writer.written(), Error);
    EXPECT_EQ(contents(), QStringList{QStringLiteral("out.jpg")});
}

}  // namespace
}  // namespace vm
