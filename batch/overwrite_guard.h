#pragma once

#include "list/picture_list.h"

#include <QString>
#include <set>
#include <utility>

namespace vm {

// Tells whether writing a file would replace one of the listed pictures, however its path is
// spelled (links, "..", doubled separators): files are compared by device and inode. The
// identities of the listed files are read again only when the list has changed.
class OverwriteGuard {
public:
    bool wouldReplaceListed(const PictureList& list, const QString& outputFile);

private:
    std::set<std::pair<unsigned long long, unsigned long long>> listed_;
    quint64 revision_ = ~quint64{0};
};

}  // namespace vm
