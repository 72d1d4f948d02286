#include "stamp/file_time.h"

#include <sys/stat.h>
#include <QFile>

namespace vm {

namespace {

// File times are kept in two-second steps within these years; a time outside them has no
// date the stamp can show.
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
    QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(info.st_mtime), Qt::LocalTime);
    if (!local.isValid() || local.date().year() < kFirstYear || local.date().year() > kLastYear) return std::nullopt;
    // Offsets are whole minutes in these years, so dropping the odd second never crosses a
    // change of offset.
    if (local.time().second() % 2 != 0) local = local.addSecs(-1);
    return local;
}

}  // namespace vm
