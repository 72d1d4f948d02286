/*
 * Lists a folder's pictures and appends them to the picture list in the order the directory
 * returns them. Both commands go through appendFolder and then showFirstEntry, so the view moves
 * to row 0 of the whole list, not to the first entry just added.
 */
#include "core/messages.h"
#include "list/list_commands.h"
#include "picture/picture_types.h"

#include <dirent.h>
#include <QFile>

#include <memory>

namespace vm {

namespace {

struct DirClose {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
// Closed on every way out of the listing, a thrown allocation failure included.
using DirPtr = std::unique_ptr<DIR, DirClose>;

}  // namespace

QStringList jpegEntriesOf(const QString& folder) {
    QStringList paths;
    const DirPtr dir(::opendir(QFile::encodeName(folder).constData()));
    // A folder that cannot be opened gives the same empty result as one without pictures.
    if (!dir) return paths;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name.startsWith(u'.')) continue;
        if (!isFolderPicture(name)) continue;
        paths.append(folder + u'/' + name);
    }
    return paths;
}

namespace {

void appendFolder(Workspace& ws, const QString& folder) {
    ws.session.dirAdded = folder + u'/';
    ws.list.append(jpegEntriesOf(folder));
}

void showFirstEntry(Workspace& ws) {
    ws.list.setCurrent(0);
    showCurrentEntry(ws);
}

}  // namespace

void addFolder(Workspace& ws) {
    const QString folder = chooseFolder(ws, message::kChooseFolderToAdd);
    // A cancelled chooser adds nothing, yet the first entry is still shown.
    if (!folder.isEmpty()) appendFolder(ws, folder);
    showFirstEntry(ws);
}

void addFolderAt(Workspace& ws, const QString& folder) {
    appendFolder(ws, folder);
    showFirstEntry(ws);
}

}  // namespace vm
