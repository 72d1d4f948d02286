#include "app/session_io.h"
#include "core/error.h"
#include "core/integer_syntax.h"
#include "core/list_file.h"
#include "core/messages.h"
#include "core/program_files.h"
#include "core/settings_file.h"
#include "stamp/stamp_date.h"
#include "stamp/stamp_look.h"
#include "stamp/stamp_recipe.h"
#include "stamp/stamp_text.h"
#include "ui/main_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace vm {

namespace {

// A window may not grow past the screen; a hand-edited size of 100000 would otherwise make a
// window the display cannot show.
int boundedToScreen(int size, int screenSize) {
    return screenSize > 0 ? std::min(size, screenSize) : size;
}

void applyStoredFont(StampFont& font, const SessionState& s) {
    font.setStoredColor(s.color);
    font.setSizePoints(s.fontSize);
    font.setFace(s.font);
}

// A stored style is added; a style that is not stored removes nothing.
void addStoredStyles(StampFont& font, const StoredSettings& stored) {
    if (stored.bold) font.font.setBold(true);
    if (stored.italic) font.font.setItalic(true);
    if (stored.underLine) font.font.setUnderline(true);
}

// The list, the picture, both fonts and the stamp text. The first step that fails ends it.
void restoreShownPicture(MainWindow& window, const StoredSettings& stored) {
    Workspace& ws = window.workspace();
    const SessionState& s = ws.session;
    ws.list.setEntries(loadListFile(listFilePath(ws.programFolder)));
    if (!s.currentPicture.isEmpty()) {
        try {
            ws.preview.load(s.currentPicture, s);
        } catch (const Error& error) {
            // Otherwise the preview would come up empty with no word why.
            window.announce(error.message());
            throw;
        }
        // The next picture shown, or the first of a batch, puts the stamp where this one shows it.
        ws.placement.takeLeftRatioFromLabel();
    }

    StampFont stampFont = ws.label.font();
    applyStoredFont(stampFont, s);
    StampFont dialogFont = stampFont;
    applyStoredFont(dialogFont, s);
    addStoredStyles(stampFont, stored);
    addStoredStyles(dialogFont, stored);
    ws.label.setFont(stampFont);
    ws.dialogFont = dialogFont;

    const StampDate date = stampDate(s.currentPicture, s.dateSource);
    if (!date.time) throw Error(message::cannotReadDate(s.currentPicture));
    ws.label.setText(composeStampText(dateFormatOf(s.date), s.text, date.time, ws.regionalFormat));
    ws.label.setCaptureDateMissing(date.captureDateMissing);
    if (s.date != kDateAndTime && ws.list.count() == 0) {
        ws.list.append(s.currentPicture);
        window.focusList();
    }
}

}  // namespace

void restoreSession(MainWindow& window, const QString& programFolder) {
    Workspace& ws = window.workspace();
    try {
        ws.programFolder = programFolder;
        StoredSettings defaults;
        defaults.session = ws.session;
        defaults.width = window.width();
        defaults.height = window.height();
        defaults.labelLeft = ws.label.labelLeft();
        defaults.labelTop = ws.label.labelTop();
        StoredSettings stored = readSettings(settingsFilePath(programFolder), defaults);

        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize screenSize = screen ? screen->availableSize() : QSize();
        window.resize(window.width(), boundedToScreen(stored.height, screenSize.height()));
        window.resize(boundedToScreen(stored.width, screenSize.width()), window.height());
        ws.label.setLabelTop(stored.labelTop);
        ws.label.setLabelLeft(stored.labelLeft);

        // Without a stored quality the file is taken as never written by a close: the quality
        // keeps its initial value and the list, the picture and the fonts are not restored.
        const QString levelText = stored.session.level;
        stored.session.level = ws.session.level;
        ws.session = stored.session;
        // A stamp whose size follows the picture stands where it stood on the last one, in
        // proportion, from here on whatever picture is shown.
        ws.placement.setLook(lookOf(ws.session));
        ws.placement.setRoomFractions(QPointF(stored.stampAcross, stored.stampDown) / kStampPlaceScale);
        if (!levelText.isEmpty()) {
            const int level = parseInteger(levelText).value_or(0);
            ws.session.level = level > 100 ? QStringLiteral("100") : QString::number(level);
            try {
                restoreShownPicture(window, stored);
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
