#include "core/read_file.h"
#include "tests/support/file_fixture.h"

namespace vm {
namespace {

using test::writeBytes;

class ReadFile : public test::FolderTest {};

// Bytes read before are given back, shared, only where the file still holds exactly them; any
// other file is read as it stands, whichever part of it differs.
TEST_F(ReadFile, ALikelyCopyIsTakenOnlyWhereTheFileHoldsItExactly) {
    // Several of the pieces a file is compared in, and a part of one.
    QByteArray before(200'000, '\0');
    for (qsizetype i = 0; i < before.size(); ++i) before[i] = static_cast<char>(i * 7 % 251);
    const auto changedAt = [&](qsizetype at) {
        QByteArray bytes = before;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        return bytes;
    };
    const struct {
        const char* what;
        QByteArray now;
    } cases[] = {
        {"the same bytes", before},
        {"the first byte changed", changedAt(0)},
        {"a byte in the middle changed", changedAt(70'000)},
        {"the last byte changed", changedAt(before.size() - 1)},
        {"a byte more", before + 'x'},
        {"a byte less", before.chopped(1)},
        {"nothing left", {}},
    };
    const QString path = pathOf("picture.jpg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.now);
        const QByteArray read = readRegularFile(path, 1 << 20, QStringLiteral("too large"), before);
        EXPECT_EQ(read, c.now);
        EXPECT_EQ(read.constData() == before.constData(), c.now == before) << "shared only when the same";
    }
}

// A file is read into spare memory where it fits; read into new memory, it gets room for a
// somewhat larger one.
TEST_F(ReadFile, ASpareIsReadIntoWhereItFits) {
    const QByteArray now(100'000, 'n');
    const QString path = pathOf("picture.jpg");
    writeBytes(path, now);
    const auto spareOf = [](qsizetype size) {
        QByteArray spare(size, 's');
        spare.detach();
        return spare;
    };
    {
        QByteArray spare = spareOf(120'000);
        const char* memory = spare.constData();
        const QByteArray read = readRegularFile(path, 1 << 20, QStringLiteral("too large"), {}, &spare);
        EXPECT_EQ(read, now);
        EXPECT_EQ(read.constData(), memory) << "read into the spare";
    }
    {
        QByteArray spare = spareOf(99'999);
        const char* memory = spare.constData();
        const QByteArray read = readRegularFile(path, 1 << 20, QStringLiteral("too large"), {}, &spare);
        EXPECT_EQ(read, now);
        EXPECT_NE(read.constData(), memory) << "too small a spare";
        EXPECT_GE(read.capacity(), 110'000) << "room for a somewhat larger file";
    }
}

}  // namespace
}  // namespace vm
