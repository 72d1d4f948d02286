/*
 * Stores the session at close, so that formCreate can bring it back at the next start. The values
 * go one by one into settings.ini in the program folder, then the list entries go into list.txt.
 * An exception from a write skips the writes after it and goes no further than this function.
 */
#include "core/ini_file.h"
#include "app/session_io.h"
#include "core/list_file.h"
#include "ui/main_window.h"

namespace vm {

void formClose(MainWindow& window) {
    Workspace& ws = window.workspace();
    const SessionState& s = ws.session;
    try {
        IniFile ini(s.programFolder + QStringLiteral("/settings.ini"));
        const QString settings = QStringLiteral("Settings");
        const QString fontStyle = QStringLiteral("FontStyle");
        const QFont& dialogFont = ws.dialogFont.font;
        ini.writeString(settings, QStringLiteral("Font"), s.font);
        ini.writeInteger(settings, QStringLiteral("Color"), s.color);
        ini.writeInteger(settings, QStringLiteral("FontSize"), s.fontSize);
        ini.writeInteger(settings, QStringLiteral("LabelTop"), ws.label.labelTop());
        ini.writeInteger(settings, QStringLiteral("LabelLeft"), ws.label.labelLeft());
        // The styles come from the dialog's font, not from the session's flags that formCreate
        // filled at start.
        ini.writeBool(fontStyle, QStringLiteral("Bold"), dialogFont.bold());
        ini.writeBool(fontStyle, QStringLiteral("Italic"), dialogFont.italic());
        ini.writeBool(fontStyle, QStringLiteral("UnderLine"), dialogFont.underline());
        ini.writeString(settings, QStringLiteral("Image"), s.currentPicture);
        ini.writeString(settings, QStringLiteral("Date"), s.date);
        ini.writeString(settings, QStringLiteral("DirPath"), s.dirPath);
        ini.writeString(settings, QStringLiteral("DirAdded"), s.dirAdded);
        ini.writeString(settings, QStringLiteral("Text"), s.text);
        // formCreate restores the list, the picture and the fonts only when this entry is not
        // empty.
        ini.writeString(settings, QStringLiteral("Level"), s.level);
        ini.writeInteger(settings, QStringLiteral("Height"), window.height());
        ini.writeInteger(settings, QStringLiteral("Width"), window.width());
        saveListFile(s.programFolder + QStringLiteral("/list.txt"), ws.list.entries());
    } catch (const std::exception&) {
        // Nothing is said at close; what was written stays written.
    }
}

}  // namespace vm
