/*
 * Checks that replacing a file is all or nothing: the target holds its old bytes or the complete
 * new ones, and no helper file stays behind in the folder. Both ways of writing are covered, the
 * single call and the prepared file that waits for a commit. The tests work on real files, bring
 * about failures with permissions, a file size limit or a throwing producer, and compare the bytes
 * and the folder listing afterwards. A refusal reaches the caller as an Error carrying the text
 * for the user.
 */
#include "core/atomic_file.h"
#include "core/error.h"
#include "core/messages.h"
#include "tests/support/error_of.h"
#include "tests/support/file_fixture.h"

#include <QFileInfo>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace vm {
namespace {

using test::ModeGuard;
using test::readBytes;
using test::writeBytes;

class AtomicFile : public test::FolderTest {
protected:
    // Expects the write to fail with the user's message and to leave the folder as it was.
    void expectRefused(const QString& path, const QString& reason) {
        // contents() lists names, not bytes, so a caller that has an old file compares its bytes
        // itself.
        const QStringList before = contents();
        try {
            writeFileAtomically(path, "new bytes");
            // ADD_FAILURE records the failure and goes on, so the folder is still compared below.
            ADD_FAILURE() << "the write was not refused";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Не удалось записать файл \"%1\": %2.").arg(path, reason));
        }
        EXPECT_EQ(contents(), before);
    }
};

TEST_F(AtomicFile, CreatesAndReplacesTheFileWithoutLeavingAnythingElse) {
    const QString path = pathOf("settings.ini");
    writeFileAtomically(path, "first");
    EXPECT_EQ(readBytes(path), "first");
    // Writing no bytes must leave an empty file, not remove it; the listing below shows that it is
    // still there.
    writeFileAtomically(path, QByteArray());
    EXPECT_EQ(readBytes(path), "");
    EXPECT_EQ(contents(), QStringList{"settings.ini"});
}

// A prepared file, its pieces one after another, takes its target's place only when committed;
// one let go is removed.
TEST_F(AtomicFile, APreparedFileReplacesTheTargetOnlyWhenCommitted) {
    const QString path = pathOf("photo.jpg");
    writeBytes(path, "good");
    {
        PreparedFile dropped = prepareFile(path, [](const auto& write) { write("abandoned"); });
        // The move hands the pending file over to moved. Both objects die at the end of the block,
        // and after that the target must be unchanged and the pending file gone.
        PreparedFile moved = std::move(dropped);
        EXPECT_EQ(readBytes(path), "good");
    }
    EXPECT_EQ(readBytes(path), "good");
    EXPECT_EQ(contents(), QStringList{"photo.jpg"});
    PreparedFile kept = prepareFile(path, [](const auto& write) {
        // The pieces join to "new piece"; the empty one in the middle must not end the writing
        // early.
        for (const char* piece : {"n", "", "ew piece"}) write(piece);
    });
    kept.commit();
    EXPECT_EQ(readBytes(path), "new piece");
    EXPECT_EQ(contents(), QStringList{"photo.jpg"});
}

// Bytes that fail to be made as they are written leave the earlier file and no other.
TEST_F(AtomicFile, BytesThatFailToBeMadeLeaveTheTargetAlone) {
    const QString path = pathOf("photo.jpg");
    writeBytes(path, "good");
    // Throws after a first piece has been written, so there is a half-made file to clean up. The
    // bad_alloc must come out as the usual message about the file, with lack of memory as its
    // reason.
    const auto failing = [](const auto& write) {
        write("half");
        throw std::bad_alloc();
    };
    EXPECT_EQ(test::errorOf([&] { prepareFile(path, failing); }),
              message::cannotCreateFile(path, message::kOutOfMemory));
    EXPECT_EQ(readBytes(path), "good");
    EXPECT_EQ(contents(), QStringList{"photo.jpg"});
}

TEST_F(AtomicFile, ReplacedFileKeepsItsPermissions) {
    const QString path = pathOf("list.txt");
    writeBytes(path, "old");
    // 0640 differs from the 0600 or 0644 that new files commonly get, so a replacement that did
    // not take over the old mode would show.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    writeFileAtomically(path, "new");
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Renaming over a file needs write permission on its folder, not on the file, and root passes
// permission checks anyway. The refusal therefore has to come from looking at the mode of the file
// itself.
TEST_F(AtomicFile, ReadOnlyFileIsRefusedEvenForRoot) {
    const QString path = pathOf("settings.ini");
    writeBytes(path, "old bytes");
    ModeGuard readOnly(path, 0444);
    expectRefused(path, "файл защищён от записи");
    EXPECT_EQ(readBytes(path), "old bytes");
}

TEST_F(AtomicFile, ReadOnlyFolderIsRefusedEvenForRoot) {
    const QString existing = pathOf("settings.ini");
    writeBytes(existing, "old bytes");
    ModeGuard readOnly(folder(), 0555);
    // The existing file is writable, so the folder alone is the reason; the second path shows that
    // a new file is refused in the same way.
    expectRefused(existing, "папка защищена от записи");
    expectRefused(pathOf("list.txt"), "папка защищена от записи");
    EXPECT_EQ(readBytes(existing), "old bytes");
}

TEST_F(AtomicFile, MissingFolderAndFolderInPlaceOfTheFileAreRefused) {
    expectRefused(pathOf("missing/settings.ini"), "папки, в которую записывается файл, нет");
    ASSERT_TRUE(QDir(folder()).mkdir("list.txt"));
    expectRefused(pathOf("list.txt"), "это папка, а не файл");
}

// A full disk cannot be had in a test; a file size limit makes write() fail the same way,
// part way through the bytes.
TEST_F(AtomicFile, WriteFailingPartWayLeavesTheOldFileIntact) {
    const QString path = pathOf("picture.jpg");
    writeBytes(path, "old picture");

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, a write() past the limit
    // returns an error instead.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowers the soft limit alone, so it can be raised again without privileges. Of the 100000
    // bytes, the first 4096 fit and the rest do not.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QStringList before = contents();
    // The outcome is kept in a flag and checked after the limit and the signal handler are back,
    // since both apply to the whole process.
    bool refused = false;
    try {
        writeFileAtomically(path, QByteArray(100000, 'x'));
    } catch (const Error& e) {
        refused = true;
        EXPECT_EQ(e.message(), QStringLiteral("Не удалось записать файл \"%1\": файл слишком велик.").arg(path));
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_TRUE(refused);
    EXPECT_EQ(readBytes(path), "old picture");
    EXPECT_EQ(contents(), before);
}

// A plain rename onto the link would put a file in the link's place and leave the real one old, so
// the link has to be followed first.
TEST_F(AtomicFile, WriteThroughASymbolicLinkReplacesTheFileItNames) {
    ASSERT_TRUE(QDir(folder()).mkdir("real"));
    const QString real = pathOf("real/settings.ini");
    writeBytes(real, "old");
    const QString link = pathOf("settings.ini");
    ASSERT_TRUE(QFile::link(real, link));

    writeFileAtomically(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(real), "new");
}

}  // namespace
}  // namespace vm
