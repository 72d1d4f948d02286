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
int boundedToScreen(int size, int screenSize) {
    return screenSize > 0 ? std::min(size, screenSize) : size;
}

void applyStoredFont(StampFont& font, const SessionState& s) {
    font.setColorRef(s.color);
    font.setSizePoints(s.fontSize);
    font.setFace(s.font);
}

void addStoredStyles(StampFont& font, const SessionState& s) {
    if (s.bold) font.font.setBold(true);
    if (s.italic) font.font.setItalic(true);
    if (s.underLine) font.font.setUnderline(true);
}

// The list, the picture, both fonts and the stamp text. The first step that fails ends it.
void restoreShownPicture(MainWindow& window) {
    Workspace& ws = window.workspace();
    SessionState& s = ws.session;
    ws.list.setEntries(loadListFile(s.programFolder + QStringLiteral("/list.txt")));
    if (!s.currentPicture.isEmpty()) ws.preview.load(s.currentPicture);

    StampFont stampFont = ws.label.font();
    applyStoredFont(stampFont, s);
    StampFont dialogFont = stampFont;
    applyStoredFont(dialogFont, s);
    addStoredStyles(stampFont, s);
    addStoredStyles(dialogFont, s);
    ws.label.setFont(stampFont);
    ws.dialogFont = dialogFont;

    const std::optional<QDateTime> time = fileTime(s.currentPicture);
    if (!time) throw Error(QStringLiteral("Cannot read the date of \"%1\"").arg(s.currentPicture));
    ws.label.setText(composeStampText(s.date, s.text, time, currentRegionalFormat()));
    if (s.date != QLatin1String("0") && ws.list.count() == 0) {
        ws.list.append(s.currentPicture);
        window.focusList();
    }
}

}  // namespace

void formCreate(MainWindow& window, const QString& programFolder) {
    Workspace& ws = window.workspace();
    SessionState& s = ws.session;
    try {
        s.programFolder = programFolder;
        const IniFile ini(programFolder + QStringLiteral("/settings.ini"));

        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize screenSize = screen ? screen->availableSize() : QSize();
        window.resize(window.width(), boundedToScreen(ini.readInteger(kSettings, QStringLiteral("Height"), window.height()),
                                                      screenSize.height()));
        window.resize(boundedToScreen(ini.readInteger(kSettings, QStringLiteral("Width"), window.width()), screenSize.width()),
                      window.height());
        s.color = ini.readInteger(kSettings, QStringLiteral("Color"), s.color);
        s.fontSize = ini.readInteger(kSettings, QStringLiteral("FontSize"), s.fontSize);
        s.font = ini.readString(kSettings, QStringLiteral("Font"), QString());
        s.text = ini.readString(kSettings, QStringLiteral("Text"), QString());
        s.dirAdded = ini.readString(kSettings, QStringLiteral("Diradded"), QString());
        s.dirPath = ini.readString(kSettings, QStringLiteral("DirPath"), QString());
        s.date = ini.readString(kSettings, QStringLiteral("Date"), QString());
        ws.label.setLabelTop(ini.readInteger(kSettings, QStringLiteral("LabelTop"), ws.label.labelTop()));
        ws.label.setLabelLeft(ini.readInteger(kSettings, QStringLiteral("LabelLeft"), ws.label.labelLeft()));
        const QString fontStyle = QStringLiteral("FontStyle");
        s.bold = ini.readBool(fontStyle, QStringLiteral("Bold"), false);
        s.italic = ini.readBool(fontStyle, QStringLiteral("Italic"), false);
        s.underLine = ini.readBool(fontStyle, QStringLiteral("UnderLine"), false);
        s.currentPicture = ini.readString(kSettings, QStringLiteral("Image"), QString());
        const int level = ini.readInteger(kSettings, QStringLiteral("Level"), 0);
        const QString levelText = ini.readString(kSettings, QStringLiteral("Level"), QString());

        // Without a stored quality the file is taken as never written by a close: the list,
        // the picture and the fonts are not restored.
        if (!levelText.isEmpty()) {
            s.level = level > 100 ? QStringLiteral("100") : QString::number(level);
            try {
                restoreShownPicture(window);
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
