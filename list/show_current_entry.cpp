#include "list/list_commands.h"
#include "stamp/placement.h"
#include "stamp/refresh_stamp.h"

#include <QFileInfo>

namespace vm {

namespace {

// A picture that cannot be shown leaves the preview empty rather than showing another one.
void loadOrClear(Workspace& ws, const QString& path) {
    if (QFileInfo(path).isFile()) {
        try {
            ws.preview.load(path, ws.session);
            return;
        } catch (const std::exception&) {
            // Damaged or refused: cleared below.
        }
    }
    ws.preview.clear();
}

}  // namespace

void showCurrentEntry(Workspace& ws) {
    try {
        const QString path = ws.list.currentPath();
        ws.lastListPath = path;
        ws.session.currentPicture = path;
        loadOrClear(ws, path);
        refreshStamp(ws.session, ws.regionalFormat, ws.label);
        syncFontDialog(ws);
        ws.placement.applyLeftRatio();
    } catch (const std::exception&) {
        // Showing an entry ends quietly; what was done before the failing step stays done.
    }
}

void reshowCurrentPicture(Workspace& ws) {
    try {
        // The stamp keeps its place unless the picture's size changes under it.
        const QSize before = ws.preview.size();
        if (QFileInfo(ws.session.currentPicture).isFile()) ws.preview.load(ws.session.currentPicture, ws.session);
        refreshStamp(ws.session, ws.regionalFormat, ws.label);
        if (ws.preview.size() != before) ws.placement.applyLeftRatio();
    } catch (const std::exception&) {
        // What was shown stays shown.
    }
}

QString chooseFolder(Workspace& ws, const QString& prompt) {
    return ws.dialogs->chooseFolder(prompt);
}

void syncFontDialog(Workspace& ws) {
    StampFont font = ws.label.font();
    font.setStoredColor(ws.session.color);
    font.setSizePoints(ws.session.fontSize);
    font.setFace(ws.session.font);
    ws.dialogFont = font;
}

}  // namespace vm
