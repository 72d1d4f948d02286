#include "stamp/file_time.h"

#include <sys/stat.h>
#include <QFile>

namespace vm {

namespace {

// The years a stamp's date may come from; a time outside them is taken for a clock that was
// never set.
constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;

}  // namespace

std::optional<QDateTime> fileTime(const QString& path) {
    // A NUL would end the name early and make stat look at another file.
    if (path.contains(QChar(u'\0'))) return std::nullopt;

    // stat, not lstat: a link to a picture stands for the picture.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISDIR(info.st_mode)) return std::nullopt;

    // Local time with the offset of the file's own date, so that a summer photo keeps its
    // summer hour when it is stamped in winter.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(info.st_mtime), Qt::LocalTime);
    if (!local.isValid() || local.date().year() < kFirstYear || local.date().year() > kLastYear) return std::nullopt;
    return local;
}

}  // namespace vm
