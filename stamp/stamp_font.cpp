/*
 * Sets up and edits the stamp's font in pixel heights; a point size is converted once, at the
 * primary screen's DPI, when it is set.
 */
#include "stamp/stamp_font.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace vm {

namespace {
// Keeps a hand-edited size from asking for a glyph larger than any picture.
constexpr int kMaxPixelHeight = 4096;
}  // namespace

StampFont StampFont::standard() {
    StampFont f;
    f.font = QFont(QStringLiteral("MS Sans Serif"));
    f.font.setPixelSize(11);
    f.font.setStyleStrategy(QFont::PreferDefault);
    f.color = QGuiApplication::palette().color(QPalette::WindowText);
    return f;
}

void StampFont::setFace(const QString& face) {
    if (face.isEmpty()) return;
    font.setFamily(face.left(31));
}

void StampFont::setSizePoints(int points) {
    // The sign is ignored: 8 or -8 points at 96 DPI give 10.67, rounded to 11.
    const double pixels = std::round(std::abs(static_cast<double>(points)) * screenDpi() / 72.0);
    // Zero points take the default height, and the cap applies before the cast, so the value fits
    // an int.
    const int height =
        pixels < 1 ? kDefaultStampPixelHeight : static_cast<int>(std::min<double>(pixels, kMaxPixelHeight));
    font.setPixelSize(height);
}

void StampFont::setStoredColor(int bgr) {
    // Red is the lowest byte: 0x0000FF is pure red.
    color = QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int StampFont::storedColor() const {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

double screenDpi() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->logicalDotsPerInch();
    return 96.0;
}

}  // namespace vm
