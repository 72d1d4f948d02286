#pragma once

#include "core/session_state.h"

#include <QString>

namespace vm {

// Everything settings.ini holds: the session's choices, the stamp's place, the font styles
// and the window's size.
struct StoredSettings {
    SessionState session;
    int labelLeft = 35;
    int labelTop = 40;
    bool bold = false;
    bool italic = false;
    bool underLine = false;
    int width = 736;
    int height = 555;
};

// Reads every entry. A missing or unreadable text reads as empty (so an empty level tells a
// file that a close never wrote); a missing or unreadable number or flag keeps its value in
// defaults. The options of the section "Extra" are off when missing.
StoredSettings readSettings(const QString& path, const StoredSettings& defaults);

// Places the sixteen entries in the order "Font", "Color", "FontSize", "LabelTop",
// "LabelLeft", "Bold", "Italic", "UnderLine", "Image", "Date", "DirPath", "DirAdded", "Text",
// "Level", "Height", "Width"; then, in the section "Extra", "DateSource", "Upright",
// "KeepMetadata", "KeepFileTime" and "Lossless", but only when one of these options is on or the file
// already has that section, so that a session that never turned one on writes no such
// section. The file is replaced once with all of them; when that cannot be done, throws
// vm::Error and the file keeps what it held.
void writeSettings(const QString& path, const StoredSettings& values);

}  // namespace vm
