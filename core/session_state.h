#pragma once

#include <QString>

namespace vm {

// The user's choices that the commands read and change while the program runs. The restore
// fills them from settings.ini and the close stores them there again (core/settings_file.h).
struct SessionState {
    QString currentPicture;                // the picture in the preview; its file time is the stamp's date
    QString date;                          // kDateAndTime for date and time; anything else means date only
    QString text;                          // inscription written after the date
    QString level = QStringLiteral("80");  // JPEG quality as decimal text
    QString dirPath;                       // output folder of the batch run
    QString dirAdded;                      // last folder added as a whole, with a trailing separator
    QString font;                          // face name of the stamp font as last chosen
    int fontSize = 0;                      // points; 0 leaves the font without an explicit height
    int color = 0;                         // 0x00BBGGRR
};

// The date code for date and time.
inline const QString kDateAndTime = QStringLiteral("0");

}  // namespace vm
