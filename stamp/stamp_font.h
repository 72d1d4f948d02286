#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace vm {

// A font as the stamp uses it: face, pixel height, style and colour in one value.
struct StampFont {
    QFont font;
    QColor color;

    // "MS Sans Serif", 11 pixels (8 points at 96 dots per inch), the desktop's window-text
    // colour, no style.
    static StampFont standard();

    // An empty face leaves the face as it is; a longer name than 31 characters is cut.
    void setFace(const QString& face);
    // Points at the screen's DPI, rounded to whole pixels; 0 means no explicit height.
    void setSizePoints(int points);
    // 0x00BBGGRR, as stored in the settings.
    void setStoredColor(int bgr);
    int storedColor() const;
};

// Logical dots per inch of the screen (96 without one).
double screenDpi();

// The height a font gets when its size is 0.
inline constexpr int kDefaultStampPixelHeight = 12;

}  // namespace vm
