/*
 * Turns the stored dialog font into the plain fields of a font choice, has ws.dialogs edit them,
 * and writes a confirmed answer to the label, the dialog font and the session in one go, so the
 * three agree.
 */
#include "ui/choose_stamp_font.h"

#include <cmath>

namespace vm {

Dialogs::FontChoice fontChoiceOf(const StampFont& font) {
    Dialogs::FontChoice choice;
    choice.face = font.font.family();
    // At 96 dpi, 17 pixels are 12.75 points and round to 13.
    choice.points = static_cast<int>(std::lround(font.font.pixelSize() * 72.0 / screenDpi()));
    choice.bold = font.font.bold();
    choice.italic = font.font.italic();
    choice.underline = font.font.underline();
    choice.strikeOut = font.font.strikeOut();
    choice.color = font.storedColor();
    return choice;
}

void chooseStampFont(Workspace& ws) {
    const std::optional<Dialogs::FontChoice> choice =
        ws.dialogs->chooseFont(fontChoiceOf(ws.dialogFont), ws.label.text());
    if (!choice) return;
    // Starts from a copy, so whatever the choice does not carry stays as it was.
    StampFont chosen = ws.dialogFont;
    chosen.setFace(choice->face);
    chosen.setSizePoints(choice->points);
    chosen.font.setBold(choice->bold);
    chosen.font.setItalic(choice->italic);
    chosen.font.setUnderline(choice->underline);
    chosen.font.setStrikeOut(choice->strikeOut);
    chosen.setStoredColor(choice->color);
    ws.label.setFont(chosen);
    ws.dialogFont = chosen;
    ws.session.color = choice->color;
    ws.session.fontSize = choice->points;
    ws.session.font = chosen.font.family();
}

}  // namespace vm
