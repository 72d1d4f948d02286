#pragma once

#include <QString>

namespace vm {

// Everything the user has chosen, where the stamp sits and the state of a batch run.
// The main window owns the one instance; every command reads and writes it directly.
// The window's outer size is the window's own and is not mirrored here.
struct SessionState {
    QString programFolder;   // folder of the executable, no trailing separator
    QString currentPicture;  // stored under the key Image
    QString date;            // "0" means date and time; anything else means date only
    QString text;            // inscription written after the date
    QString level = QStringLiteral("80");  // JPEG quality as decimal text
    QString dirPath;         // output folder of the batch run
    QString dirAdded;        // last folder added as a whole, with a trailing separator
    QString font;            // face name of the stamp font as last chosen
    int fontSize = 0;        // points; 0 leaves the font without an explicit height
    int color = 0;           // 0x00BBGGRR
    bool bold = false;
    bool italic = false;
    bool underLine = false;
    int labelLeft = 35;      // top-left corner of the stamp label in the preview area
    int labelTop = 40;
    double leftRatio = 0.0;  // horizontal stamp place as a fraction of the picture width
    bool dragging = false;
    bool running = false;
    int batchIndex = -1;
};

}  // namespace vm
