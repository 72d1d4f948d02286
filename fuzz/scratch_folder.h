#pragma once

// A folder of this process's own for the files a fuzz target writes, removed when the run ends
// normally (after a fault it stays, for a look at what was written). It lies in memory
// (/dev/shm) where the system has that, since a target writes files thousands of times a second.

#include "fuzz/check_failure.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace vm::fuzz {

inline QString scratchFolder() {
    static const QTemporaryDir kFolder([] {
        const QString shm = QStringLiteral("/dev/shm");
        const QFileInfo info(shm);
        const QString base = info.isDir() && info.isWritable() ? shm : QDir::tempPath();
        return base + QStringLiteral("/vistamark-fuzz-XXXXXX");
    }());
    if (!kFolder.isValid()) fail("cannot create a scratch folder");
    return kFolder.path();
}

// Replaces the file of that name in the scratch folder with bytes; gives its path.
inline QString writeScratchFile(const QString& name, QByteArrayView bytes) {
    QString path = scratchFolder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), bytes.size()) != bytes.size())
        fail("cannot write a scratch file");
    return path;
}

}  // namespace vm::fuzz
