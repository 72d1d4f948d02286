#pragma once

#include <QString>

namespace vm {

// Everything the user has chosen, where the stamp sits and the state of a batch run.
// The main window owns the one instance; every command reads and writes it directly.
// The window's outer size is the window's own and is not mirrored here.
struct SessionState {
    QString ProgramFolder;   // folder of the executable, no trailing separator
    QString CurrentPicture;  // stored under the key Image
    QString Date;            // "0" means date and time; anything else means date only
    QString Text;            // inscription written after the date
    QString Level = QStringLiteral("80");  // JPEG quality as decimal text
    QString DirPath;         // output folder of the batch run
    QString DirAdded;        // last folder added as a whole, with a trailing separator
    QString Font;            // face name of the stamp font as last chosen
    int FontSize = 0;        // points; 0 leaves the font without an explicit height
    int Color = 0;           // 0x00BBGGRR
    bool Bold = false;
    bool Italic = false;
    bool UnderLine = false;
    int LabelLeft = 35;      // top-left corner of the stamp label in the preview area
    int LabelTop = 40;
    double LeftRatio = 0.0;  // horizontal stamp place as a fraction of the picture width
    bool Dragging = false;
    bool Running = false;
    int BatchIndex = -1;
};

}  // namespace vm
