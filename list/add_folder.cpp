#include "list/list_commands.h"

#include <QFile>
#include <dirent.h>

namespace vm {

QStringList JpegEntriesOf(const QString& folder) {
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

void AddFolder(Workspace& ws) {
    ws.session.BatchIndex = -1;
    const QString folder = ChooseFolder(ws, QStringLiteral("Выберите папку для добавления"));
    if (!folder.isEmpty()) {
        ws.session.DirAdded = folder + u'/';
        ws.list.append(JpegEntriesOf(folder));
    }
    ws.list.setCurrent(0);
    ShowCurrentEntry(ws);
}

}  // namespace vm
