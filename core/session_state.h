#pragma once

#include <QString>

namespace vm {

// Where the stamp's date comes from; the numbers are what settings.ini stores.
enum class DateSource { FileTime = 0, CaptureDate = 1 };

// What stands behind the stamp's letters so that they read on any picture; the numbers are
// what settings.ini stores.
enum class StampBacking { None = 0, Outline = 1, Shadow = 2, Box = 3 };

// The largest height of the stamp's digits, as a percentage of the picture's shorter side.
inline constexpr int kMaxStampHeight = 20;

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
    // 0: the stamp is as large as its font says. 1 to kMaxStampHeight: its digits stand that
    // percentage of each picture's shorter side high, and its place follows each picture's size.
    int stampHeight = 0;
    StampBacking backing = StampBacking::None;
    bool lossless = false;  // a JPEG source's blocks are kept, but those under the stamp
};

// The date code for date and time.
inline const QString kDateAndTime = QStringLiteral("0");

}  // namespace vm
