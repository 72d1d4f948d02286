#include "core/messages.h"
#include "list/list_commands.h"

#include <dirent.h>
#include <QFile>

namespace vm {

QStringList jpegEntriesOf(const QString& folder) {
    QStringList paths;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return paths;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name.startsWith(u'.')) continue;
        if (!name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) continue;
        paths.append(folder + u'/' + name);
    }
    ::closedir(dir);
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
    if (!folder.isEmpty()) appendFolder(ws, folder);
    showFirstEntry(ws);
}

void addFolderAt(Workspace& ws, const QString& folder) {
    appendFolder(ws, folder);
    showFirstEntry(ws);
}

}  // namespace vm
