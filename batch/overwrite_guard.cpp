/*
 * Answers from two sets built from the list: resolved paths, and device and inode pairs of the
 * files that exist. A query first rebuilds both if the list's revision has changed, then looks the
 * output up by path and, failing that, by identity.
 */
#include "batch/overwrite_guard.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>

namespace vm {

namespace {

// Follows links, so a symbolic link gives the identity of its target; on failure id is left
// untouched.
bool identify(const QString& path, std::pair<unsigned long long, unsigned long long>& id) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    return true;
}

}  // namespace

void OverwriteGuard::reset() {
    known_ = false;
    // A list change alone keeps these, so a folder linked elsewhere meanwhile is resolved afresh
    // only after a reset.
    resolvedFolders_.clear();
}

// The path with its folder resolved; the file itself need not exist.
QString OverwriteGuard::resolved(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.path();
    auto found = resolvedFolders_.constFind(folder);
    if (found == resolvedFolders_.constEnd()) {
        QString canonical = QFileInfo(folder).canonicalFilePath();
        // A missing folder has no canonical path; without this, "/a/x.jpg" and "/b/x.jpg" would
        // both become "/x.jpg".
        if (canonical.isEmpty()) canonical = QFileInfo(folder).absoluteFilePath();
        found = resolvedFolders_.insert(folder, canonical);
    }
    return *found + u'/' + info.fileName();
}

void OverwriteGuard::refresh(const PictureList& list) {
    if (known_ && revision_ == list.revision()) return;
    listedPaths_.clear();
    listedFiles_.clear();
    for (const QString& path : list.entries()) {
        listedPaths_.insert(resolved(path));
        std::pair<unsigned long long, unsigned long long> id;
        if (identify(path, id)) listedFiles_.insert(id);
    }
    revision_ = list.revision();
    known_ = true;
}

bool OverwriteGuard::wouldReplaceListed(const PictureList& list, const QString& outputFile) {
    refresh(list);
    if (listedPaths_.contains(resolved(outputFile))) return true;
    std::pair<unsigned long long, unsigned long long> target;
    return identify(outputFile, target) && listedFiles_.count(target) != 0;
}

}  // namespace vm
