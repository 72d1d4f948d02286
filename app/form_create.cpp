#include "core/error.h"
#include "core/ini_file.h"
#include "app/session_io.h"
#include "core/list_file.h"
#include "stamp/file_time.h"
#include "stamp/regional_format.h"
#include "stamp/stamp_text.h"
#include "ui/main_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace vm {

namespace {

const QString kSettings = QStringLiteral("Settings");

// A window may not grow past the screen, as on the desktop the settings come from; a
// hand-edited size of 100000 would otherwise make a window the display cannot show.
int BoundedToScreen(int size, int screenSize) {
    return screenSize > 0 ? std::min(size, screenSize) : size;
}

void ApplyStoredFont(StampFont& font, const SessionState& s) {
    font.setColorRef(s.Color);
    font.setSizePoints(s.FontSize);
    font.setFace(s.Font);
}

void AddStoredStyles(StampFont& font, const SessionState& s) {
    if (s.Bold) font.font.setBold(true);
    if (s.Italic) font.font.setItalic(true);
    if (s.UnderLine) font.font.setUnderline(true);
}

// The list, the picture, both fonts and the stamp text. The first step that fails ends it.
void RestoreShownPicture(MainWindow& window) {
    Workspace& ws = window.workspace();
    SessionState& s = ws.session;
    ws.list.setEntries(LoadListFile(s.ProgramFolder + QStringLiteral("/list.txt")));
    if (!s.CurrentPicture.isEmpty()) ws.preview.load(s.CurrentPicture);

    StampFont stampFont = ws.label.font();
    ApplyStoredFont(stampFont, s);
    StampFont dialogFont = stampFont;
    ApplyStoredFont(dialogFont, s);
    AddStoredStyles(stampFont, s);
    AddStoredStyles(dialogFont, s);
    ws.label.setFont(stampFont);
    ws.dialogFont = dialogFont;

    const std::optional<QDateTime> time = FileTime(s.CurrentPicture);
    if (!time) throw Error(QStringLiteral("Cannot read the date of \"%1\"").arg(s.CurrentPicture));
    ws.label.setText(ComposeStampText(s.Date, s.Text, time, CurrentRegionalFormat()));
    if (s.Date != QLatin1String("0") && ws.list.count() == 0) {
        ws.list.append(s.CurrentPicture);
        window.focusList();
    }
}

}  // namespace

void FormCreate(MainWindow& window, const QString& programFolder) {
    Workspace& ws = window.workspace();
    SessionState& s = ws.session;
    try {
        s.ProgramFolder = programFolder;
        const IniFile ini(programFolder + QStringLiteral("/settings.ini"));

        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize screenSize = screen ? screen->availableSize() : QSize();
        window.resize(window.width(), BoundedToScreen(ini.ReadInteger(kSettings, QStringLiteral("Height"), window.height()),
                                                      screenSize.height()));
        window.resize(BoundedToScreen(ini.ReadInteger(kSettings, QStringLiteral("Width"), window.width()), screenSize.width()),
                      window.height());
        s.Color = ini.ReadInteger(kSettings, QStringLiteral("Color"), s.Color);
        s.FontSize = ini.ReadInteger(kSettings, QStringLiteral("FontSize"), s.FontSize);
        s.Font = ini.ReadString(kSettings, QStringLiteral("Font"), QString());
        s.Text = ini.ReadString(kSettings, QStringLiteral("Text"), QString());
        s.DirAdded = ini.ReadString(kSettings, QStringLiteral("Diradded"), QString());
        s.DirPath = ini.ReadString(kSettings, QStringLiteral("DirPath"), QString());
        s.Date = ini.ReadString(kSettings, QStringLiteral("Date"), QString());
        ws.label.setLabelTop(ini.ReadInteger(kSettings, QStringLiteral("LabelTop"), ws.label.LabelTop()));
        ws.label.setLabelLeft(ini.ReadInteger(kSettings, QStringLiteral("LabelLeft"), ws.label.LabelLeft()));
        const QString fontStyle = QStringLiteral("FontStyle");
        s.Bold = ini.ReadBool(fontStyle, QStringLiteral("Bold"), false);
        s.Italic = ini.ReadBool(fontStyle, QStringLiteral("Italic"), false);
        s.UnderLine = ini.ReadBool(fontStyle, QStringLiteral("UnderLine"), false);
        s.CurrentPicture = ini.ReadString(kSettings, QStringLiteral("Image"), QString());
        const int level = ini.ReadInteger(kSettings, QStringLiteral("Level"), 0);
        const QString levelText = ini.ReadString(kSettings, QStringLiteral("Level"), QString());

        // Without a stored quality the file is taken as never written by a close: the list,
        // the picture and the fonts are not restored.
        if (!levelText.isEmpty()) {
            s.Level = level > 100 ? QStringLiteral("100") : QString::number(level);
            try {
                RestoreShownPicture(window);
            } catch (const std::exception&) {
                // What could be restored stays restored.
            }
        }
        ws.list.setCurrent(0);
    } catch (const std::exception&) {
        // The window comes up with what was set so far.
    }
}

}  // namespace vm
