#include "app/session_io.h"
#include "core/list_file.h"
#include "core/program_files.h"
#include "core/settings_file.h"
#include "ui/main_window.h"

namespace vm {

void saveSession(MainWindow& window) {
    const Workspace& ws = window.workspace();
    StoredSettings current;
    current.session = ws.session;
    current.labelLeft = ws.label.labelLeft();
    current.labelTop = ws.label.labelTop();
    const QPointF fractions = ws.placement.roomFractions() * kStampPlaceScale;
    current.stampAcross = qRound(fractions.x());
    current.stampDown = qRound(fractions.y());
    // The styles the font dialog would open with, which is what the user last confirmed.
    current.bold = ws.dialogFont.font.bold();
    current.italic = ws.dialogFont.font.italic();
    current.underLine = ws.dialogFont.font.underline();
    current.width = window.width();
    current.height = window.height();
    try {
        writeSettings(settingsFilePath(ws.programFolder), current);
        saveListFile(listFilePath(ws.programFolder), ws.list.entries());
    } catch (const std::exception&) {
        // Nothing is said at close; what was written stays written.
    }
}

}  // namespace vm
