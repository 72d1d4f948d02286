#include "batch/overwrite_guard.h"

#include <QFile>
#include <sys/stat.h>

namespace vm {

namespace {

bool Identify(const QString& path, std::pair<unsigned long long, unsigned long long>& id) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    return true;
}

}  // namespace

bool OverwriteGuard::wouldReplaceListed(const PictureList& list, const QString& outputFile) {
    std::pair<unsigned long long, unsigned long long> target;
    // A file that does not exist yet cannot be a listed picture.
    if (!Identify(outputFile, target)) return false;
    if (revision_ != list.revision()) {
        listed_.clear();
        for (const QString& path : list.entries()) {
            std::pair<unsigned long long, unsigned long long> id;
            if (Identify(path, id)) listed_.insert(id);
        }
        revision_ = list.revision();
    }
    return listed_.count(target) != 0;
}

}  // namespace vm
