#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vm::test {

// A file's bytes; "<missing>" when it cannot be read, which no expected content equals.
inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Sets a file's or folder's mode for one scope. The tests run as root, who ignores modes
// when opening files, so only a check of the mode itself can make these writes fail.
class ModeGuard {
public:
    ModeGuard(const QString& path, mode_t mode) : path_(QFile::encodeName(path)) {
        struct stat info;
        EXPECT_EQ(::stat(path_.constData(), &info), 0);
        old_ = info.st_mode & 07777;
        EXPECT_EQ(::chmod(path_.constData(), mode), 0);
    }
    ~ModeGuard() { ::chmod(path_.constData(), old_); }
    ModeGuard(const ModeGuard&) = delete;
    ModeGuard& operator=(const ModeGuard&) = delete;

private:
    QByteArray path_;
    mode_t old_ = 0;
};

// A fresh empty folder for each test.
class FolderTest : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return dir_.filePath(name); }
    QString folder() const { return dir_.path(); }

    // Everything in the folder, hidden files included: what a failed write may not leave.
    QStringList contents() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QTemporaryDir dir_;
};

}  // namespace vm::test
