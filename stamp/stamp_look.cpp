#include "stamp/stamp_look.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace vm {

namespace {

// The digits are measured this large, where hinting hardly moves their outline, and scaled.
constexpr int kMeasuringPixelSize = 1000;

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double luminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

}  // namespace

StampLook lookOf(const SessionState& session) {
    return {session.stampHeight, session.backing};
}

double digitHeight(const QFont& font) {
    return QFontMetricsF(font).tightBoundingRect(QStringLiteral("0123456789")).height();
}

StampFont fontForPicture(const StampFont& font, const StampLook& look, QSize picture) {
    if (!look.followsPicture() || picture.isEmpty()) return font;
    QFont measured = font.font;
    measured.setPixelSize(kMeasuringPixelSize);
    const double perPixel = digitHeight(measured) / kMeasuringPixelSize;
    if (!(perPixel > 0)) return font;
    const double digits = look.heightPercent / 100.0 * std::min(picture.width(), picture.height());
    StampFont sized = font;
    sized.font.setPixelSize(std::max(1, static_cast<int>(std::lround(digits / perPixel))));
    return sized;
}

QColor backingColor(const QColor& letters) {
    // The contrast ratios against black and against white are equal at this luminance.
    const double even = std::sqrt(1.05 * 0.05) - 0.05;
    return luminance(letters) > even ? QColor(Qt::black) : QColor(Qt::white);
}

int backingWidth(const QFont& font) {
    return std::max(1, static_cast<int>(std::lround(digitHeight(font) / 12.0)));
}

QMargins backingReach(const QFont& font, StampBacking backing) {
    switch (backing) {
        case StampBacking::None:
            return {};
        case StampBacking::Outline: {
            // The outline's smoothed edge takes one pixel more.
            const int width = backingWidth(font) + 1;
            return {width, width, width, width};
        }
        case StampBacking::Shadow: {
            const int width = backingWidth(font);
            return {0, 0, width, width};
        }
        case StampBacking::Box: {
            // The cell leaves room above and below the digits already; the box adds it at the sides.
            const int side = 3 * backingWidth(font);
            return {side, 0, side, 0};
        }
    }
    return {};
}

}  // namespace vm
