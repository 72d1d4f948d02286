#pragma once

#include "list/picture_list.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <set>
#include <utility>

namespace vm {

// Tells whether writing a file would replace one of the listed pictures, however either path
// is spelled: paths are compared with their folders resolved ("/./", "..", links), and an
// existing file also by device and inode (hard links, a linked file). What is known of the
// listed pictures is read again when the list changes and after every reset.
class OverwriteGuard {
public:
    void reset();
    bool wouldReplaceListed(const PictureList& list, const QString& outputFile);

private:
    void refresh(const PictureList& list);
    QString resolved(const QString& path);

    QSet<QString> listedPaths_;
    std::set<std::pair<unsigned long long, unsigned long long>> listedFiles_;
    QHash<QString, QString> resolvedFolders_;
    quint64 revision_ = 0;
    bool known_ = false;
};

}  // namespace vm
