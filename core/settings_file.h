#pragma once

#include "core/session_state.h"

#include <QString>

namespace vm {

// How finely the stamp's place is stored as a fraction: 0 to kStampPlaceScale.
inline constexpr int kStampPlaceScale = 10000;

// Everything settings.ini holds: the session's choices, the stamp's place, the font styles
// and the window's size.
struct StoredSettings {
    SessionState session;
    int labelLeft = 35;
    int labelTop = 40;
    // Where the stamp stands while its size follows the picture: how far across and down the
    // room the picture leaves it, from 0 (flush left or top) to kStampPlaceScale (flush right
    // or bottom).
    int stampAcross = 0;
    int stampDown = 0;
    bool bold = false;
    bool italic = false;
    bool underLine = false;
    int width = 736;
    int height = 555;
};

// Reads every entry. A missing or unreadable text reads as empty (so an empty level tells a
// file that a close never wrote); a missing or unreadable number or flag keeps its value in
// defaults. The options of the section "Extra" are off when missing, and so is one outside
// its range; the stamp's place there is 0 when missing and held within its range.
StoredSettings readSettings(const QString& path, const StoredSettings& defaults);

// Places the sixteen entries in the order "Font", "Color", "FontSize", "LabelTop",
// "LabelLeft", "Bold", "Italic", "UnderLine", "Image", "Date", "DirPath", "DirAdded", "Text",
// "Level", "Height", "Width"; then, in the section "Extra", "DateSource", "Upright",
// "KeepMetadata", "KeepFileTime" and "Lossless", but only when one of the options is on or the file
// already has that section, so that a session that never turned one on writes no such
// section; after them "StampHeight", "StampAcross" and "StampDown" only when the stamp's
// height is on or the file already has "StampHeight", and "Backing" only when a backing is
// chosen or the file already has it, so that a file that never had them keeps its bytes.
// The file is replaced once with all of them; when that cannot be done, throws vm::Error and
// the file keeps what it held.
void writeSettings(const QString& path, const StoredSettings& values);

}  // namespace vm
