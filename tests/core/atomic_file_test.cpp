#include "core/atomic_file.h"
#include "core/error.h"
#include "file_fixture.h"

#include <QFileInfo>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace vm {
namespace {

using test::ModeGuard;
using test::ReadBytes;
using test::WriteBytes;

class AtomicFile : public test::FolderTest {
protected:
    // Expects the write to fail with the user's message and to leave the folder as it was.
    void ExpectRefused(const QString& path, const QString& reason) {
        const QStringList before = Contents();
        try {
            WriteFileAtomically(path, "new bytes");
            ADD_FAILURE() << "the write was not refused";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
        }
        EXPECT_EQ(Contents(), before);
    }
};

TEST_F(AtomicFile, CreatesAndReplacesTheFileWithoutLeavingAnythingElse) {
    const QString path = PathOf("settings.ini");
    WriteFileAtomically(path, "first");
    EXPECT_EQ(ReadBytes(path), "first");
    WriteFileAtomically(path, QByteArray());
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_EQ(Contents(), QStringList{"settings.ini"});
}

TEST_F(AtomicFile, ReplacedFileKeepsItsPermissions) {
    const QString path = PathOf("list.txt");
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    WriteFileAtomically(path, "new");
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(AtomicFile, ReadOnlyFileIsRefusedEvenForRoot) {
    const QString path = PathOf("settings.ini");
    WriteBytes(path, "old bytes");
    ModeGuard readOnly(path, 0444);
    ExpectRefused(path, "Permission denied");
    EXPECT_EQ(ReadBytes(path), "old bytes");
}

TEST_F(AtomicFile, ReadOnlyFolderIsRefusedEvenForRoot) {
    const QString existing = PathOf("settings.ini");
    WriteBytes(existing, "old bytes");
    ModeGuard readOnly(Folder(), 0555);
    ExpectRefused(existing, "Permission denied");
    ExpectRefused(PathOf("list.txt"), "Permission denied");
    EXPECT_EQ(ReadBytes(existing), "old bytes");
}

TEST_F(AtomicFile, MissingFolderAndFolderInPlaceOfTheFileAreRefused) {
    ExpectRefused(PathOf("missing/settings.ini"), "No such file or directory");
    ASSERT_TRUE(QDir(Folder()).mkdir("list.txt"));
    ExpectRefused(PathOf("list.txt"), "Is a directory");
}

// A full disk cannot be had in a test; a file size limit makes write() fail the same way,
// part way through the bytes.
TEST_F(AtomicFile, WriteFailingPartWayLeavesTheOldFileIntact) {
    const QString path = PathOf("picture.jpg");
    WriteBytes(path, "old picture");

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QStringList before = Contents();
    bool refused = false;
    try {
        WriteFileAtomically(path, QByteArray(100000, 'x'));
    } catch (const Error& e) {
        refused = true;
        EXPECT_EQ(e.message(), QStringLiteral("Cannot create file \"%1\". File too large").arg(path));
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_TRUE(refused);
    EXPECT_EQ(ReadBytes(path), "old picture");
    EXPECT_EQ(Contents(), before);
}

TEST_F(AtomicFile, WriteThroughASymbolicLinkReplacesTheFileItNames) {
    ASSERT_TRUE(QDir(Folder()).mkdir("real"));
    const QString real = PathOf("real/settings.ini");
    WriteBytes(real, "old");
    const QString link = PathOf("settings.ini");
    ASSERT_TRUE(QFile::link(real, link));

    WriteFileAtomically(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBytes(real), "new");
}

}  // namespace
}  // namespace vm
