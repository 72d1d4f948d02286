#pragma once

#include <QColor>
#include <QProxyStyle>

class QFontMetrics;
class QPalette;

namespace vm {

// The program's own look for the menu bar and its drop-downs. It draws every part of them
// itself, so they look the same over whatever style the desktop picks:
// - bar items as wide as their caption plus a margin on each side, caption centred; plain in the
//   button face colour, hot in the highlight colour with a border, open in the button face
//   lightened halfway to white with a dark line down the left, across the top and down the right;
// - drop-down items max(20, text height + 4) high, an icon column one pixel wider than that in
//   RGB(223, 223, 223), the rest white; the highlighted item filled with RGB(198, 211, 239) and
//   framed in the desktop's highlight colour less 50 per channel;
// - captions in black, access keys always underlined, shortcuts right-aligned.
// Apply it to the menu bar and to each drop-down (QWidget::setStyle); other widgets keep theirs.
class MenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    // base: the style under it; a fresh copy of the application's style when none is given.
    explicit MenuStyle(QStyle* base = nullptr);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;
    // The desktop's style may make menus translucent or round their corners; these stay square.
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
};

inline constexpr QColor kMenuIconColumnColour{223, 223, 223};
inline constexpr QColor kMenuItemColour{255, 255, 255};
inline constexpr QColor kMenuHighlightColour{198, 211, 239};
inline constexpr int kMenuMinItemHeight = 20;
inline constexpr int kMenuBarItemMargin = 6;

// Drop-down item height for the menu font: the larger of 20 and the text height plus 4.
int menuItemHeight(const QFontMetrics& metrics);
// The border of a highlighted item: the desktop's highlight colour less 50 per channel.
QColor menuHighlightBorderColour(const QPalette& palette);
// An open bar item's fill: the button face lightened halfway to white.
QColor menuOpenBarItemColour(const QPalette& palette);
// The line round an open bar item and its drop-down: the button shadow less 50 per channel.
QColor menuLineColour(const QPalette& palette);

}  // namespace vm
