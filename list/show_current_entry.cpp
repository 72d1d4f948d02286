#include "list/list_commands.h"
#include "stamp/placement.h"
#include "stamp/refresh_stamp.h"

#include <QFileInfo>

namespace vm {

void ShowCurrentEntry(Workspace& ws) {
    try {
        const QString path = ws.list.currentPath();
        ws.LastListPath = path;
        ws.session.CurrentPicture = path;
        if (QFileInfo(path).isFile()) ws.preview.load(path);
        else ws.preview.clear();
        RefreshStamp(ws.session, ws.label);
        SyncFontDialog(ws);
        ApplyLeftRatio(ws.session, ws.label, ws.preview);
    } catch (const std::exception&) {
        // Showing an entry ends quietly; what was done before the failing step stays done.
    }
}

QString ChooseFolder(Workspace& ws, const QString& prompt) {
    return ws.dialogs->chooseFolder(prompt);
}

void SyncFontDialog(Workspace& ws) {
    StampFont font = ws.label.font();
    font.setColorRef(ws.session.Color);
    font.setSizePoints(ws.session.FontSize);
    font.setFace(ws.session.Font);
    ws.dialogFont = font;
}

}  // namespace vm
