#include "core/ini_file.h"
#include "app/session_io.h"
#include "core/list_file.h"
#include "ui/main_window.h"

namespace vm {

void FormClose(MainWindow& window) {
    Workspace& ws = window.workspace();
    const SessionState& s = ws.session;
    try {
        IniFile ini(s.ProgramFolder + QStringLiteral("/settings.ini"));
        const QString settings = QStringLiteral("Settings");
        const QString fontStyle = QStringLiteral("FontStyle");
        const QFont& dialogFont = ws.dialogFont.font;
        ini.WriteString(settings, QStringLiteral("Font"), s.Font);
        ini.WriteInteger(settings, QStringLiteral("Color"), s.Color);
        ini.WriteInteger(settings, QStringLiteral("FontSize"), s.FontSize);
        ini.WriteInteger(settings, QStringLiteral("LabelTop"), ws.label.LabelTop());
        ini.WriteInteger(settings, QStringLiteral("LabelLeft"), ws.label.LabelLeft());
        ini.WriteBool(fontStyle, QStringLiteral("Bold"), dialogFont.bold());
        ini.WriteBool(fontStyle, QStringLiteral("Italic"), dialogFont.italic());
        ini.WriteBool(fontStyle, QStringLiteral("UnderLine"), dialogFont.underline());
        ini.WriteString(settings, QStringLiteral("Image"), s.CurrentPicture);
        ini.WriteString(settings, QStringLiteral("Date"), s.Date);
        ini.WriteString(settings, QStringLiteral("DirPath"), s.DirPath);
        ini.WriteString(settings, QStringLiteral("DirAdded"), s.DirAdded);
        ini.WriteString(settings, QStringLiteral("Text"), s.Text);
        ini.WriteString(settings, QStringLiteral("Level"), s.Level);
        ini.WriteInteger(settings, QStringLiteral("Height"), window.height());
        ini.WriteInteger(settings, QStringLiteral("Width"), window.width());
        SaveListFile(s.ProgramFolder + QStringLiteral("/list.txt"), ws.list.entries());
    } catch (const std::exception&) {
        // Nothing is said at close; what was written stays written.
    }
}

}  // namespace vm
