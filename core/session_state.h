#pragma once

#include <QString>

namespace vm {

// Where the stamp's date comes from; the numbers are what settings.ini stores.
enum class DateSource { FileTime = 0, CaptureDate = 1 };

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
    // The choices of "Дополнительно...", all off until the user turns them on.
    DateSource dateSource = DateSource::FileTime;
    bool upright = false;       // turn each picture as its EXIF orientation says
    bool keepMetadata = false;  // outputs carry the source's EXIF, XMP and ICC profile
    bool keepFileTime = false;  // outputs get their source's modification time
    bool lossless = false;      // a JPEG source's blocks are kept, but those under the stamp
};

// The date code for date and time.
inline const QString kDateAndTime = QStringLiteral("0");

}  // namespace vm
