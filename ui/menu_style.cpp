/*
 * Measures and paints the menu bar and its drop-downs, and passes the elements it does not handle
 * to the base style. Qt takes the geometry from sizeFromContents and pixelMetric, then has
 * drawControl and drawPrimitive paint into the resulting rectangles. The two sides must agree: the
 * item height is part of the measured width and also sets the width of the painted icon column.
 * Colours are either constants or derived from the palette in the style option at each painting,
 * so nothing is cached here.
 */
#include "ui/menu_style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace vm {

namespace {

constexpr int kCaptionGap = 5;   // from the icon column to the caption
constexpr int kShortcutGap = 5;  // from the shortcut to the item's right edge
constexpr int kWidthExtra = 15;  // added to caption, shortcut and item height for the item width
constexpr int kIconSize = 16;
// Shared by the text drawing calls, which add the horizontal alignment. TextShowMnemonic
// underlines the character after "&" and hides the "&" itself.
constexpr int kTextFlags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;

// Each channel stops at 0, since QColor accepts only 0 to 255: (30, 120, 215) becomes (0, 70,
// 165).
QColor less50(const QColor& colour) {
    return {qMax(colour.red() - 50, 0), qMax(colour.green() - 50, 0), qMax(colour.blue() - 50, 0)};
}

// Halfway to white, rounded to the nearest whole number with halves going to the even one.
int halfwayToWhite(int c) {
    // For c = 240 the sum is 495, which halves to 247 with a remainder; 247 is odd, so the result
    // is 248. For c = 242 the sum is 497, giving 248, which is even and stays.
    const int twice = 255 + c;
    int v = twice / 2;
    if (twice % 2 != 0 && v % 2 != 0) ++v;
    return v;
}

// Reads the Active group whatever state the window is in, so the menu colours do not change when
// the window loses the focus.
QColor systemColour(const QPalette& palette, QPalette::ColorRole role) {
    return palette.color(QPalette::Active, role);
}

// A null widget gives false, because qobject_cast passes null through; callers then fall back to
// the base style.
bool isMenuWidget(const QWidget* widget) {
    return qobject_cast<const QMenu*>(widget) || qobject_cast<const QMenuBar*>(widget);
}

// Caption and shortcut of an item as the menu hands them over: "caption\tshortcut".
std::pair<QString, QString> splitItemText(const QString& text) {
    // Only the first tab splits the text. Without one, the whole text is the caption and the
    // shortcut is empty.
    const qsizetype tab = text.indexOf(u'\t');
    if (tab < 0) return {text, QString()};
    return {text.left(tab), text.mid(tab + 1)};
}

// Gives the text as it appears on screen, for measuring: a "&" left in would make the item too
// wide.
QString withoutMnemonic(QString caption) {
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // After the removal the next character sits at i and the loop steps over it: "A&&B"
        // becomes "A&B" and the scan goes on at "B".
        if (caption[i] == u'&') caption.remove(i, 1);  // "&&" leaves one "&" and skips it
    }
    return caption;
}

// The widest shortcut text of a drop-down; the menu adds it to the width of every item.
int widestShortcut(const QWidget* widget, const QFontMetrics& metrics) {
    // Bar items have no shortcut column, so a widget that is no QMenu, or null, counts as 0.
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (!menu) return 0;
    int widest = 0;
    for (const QAction* action : menu->actions()) {
        if (!action->shortcut().isEmpty())
            widest = qMax(widest, metrics.horizontalAdvance(action->shortcut().toString(QKeySequence::NativeText)));
    }
    return widest;
}

// QPainter::drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and
// height; the adjustment keeps the line inside rect. The painter's pen and brush stay changed
// afterwards.
void drawFrameLine(QPainter* painter, const QRect& rect, const QColor& colour) {
    painter->setPen(colour);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
}

void drawMenuItem(const QStyleOptionMenuItem& item, QPainter* painter) {
    const QRect r = item.rect;
    // A 20-pixel item has a 21-pixel column, which puts the 16-pixel icon 2 pixels from the left
    // and 2 from the top.
    const int column = r.height() + 1;
    painter->save();
    // The highlight covers the icon column as well, so the column is filled only for items that
    // are not selected.
    if (item.state & QStyle::State_Selected) {
        painter->fillRect(r, kMenuHighlightColour);
        drawFrameLine(painter, r, menuHighlightBorderColour(item.palette));
    } else {
        painter->fillRect(r, kMenuItemColour);
        painter->fillRect(QRect(r.left(), r.top(), column, r.height()), kMenuIconColumnColour);
    }
    if (!item.icon.isNull()) {
        const QRect iconRect(r.left() + (column - kIconSize) / 2, r.top() + (r.height() - kIconSize) / 2, kIconSize,
                             kIconSize);
        item.icon.paint(painter, iconRect);
    }
    const auto [caption, shortcut] = splitItemText(item.text);
    const QFontMetrics& metrics = item.fontMetrics;
    const int shortcutWidth = shortcut.isEmpty() ? 0 : metrics.horizontalAdvance(shortcut);
    const int captionLeft = r.left() + column + kCaptionGap;
    // QRect::right() is the last pixel inside, hence the + 1. With an item 200 wide and 20 high at
    // left 0 and a shortcut of 40, the caption runs from 26 to 200 - 5 - 45 = 150, so it has 124
    // pixels.
    const int captionRight = r.right() + 1 - kShortcutGap - (shortcutWidth ? shortcutWidth + kShortcutGap : 0);
    painter->setPen(Qt::black);
    // A caption too long for its space ends in an ellipsis instead of running into the shortcut.
    // The mnemonic flag keeps "&" out of the measured width.
    const QString shown = metrics.elidedText(caption, Qt::ElideRight, captionRight - captionLeft, Qt::TextShowMnemonic);
    painter->drawText(QRect(captionLeft, r.top(), captionRight - captionLeft, r.height()), Qt::AlignLeft | kTextFlags,
                      shown);
    if (shortcutWidth) {
        painter->drawText(QRect(r.left(), r.top(), r.width() - kShortcutGap, r.height()), Qt::AlignRight | kTextFlags,
                          shortcut);
    }
    painter->restore();
}

void drawMenuBarItem(const QStyleOptionMenuItem& item, QPainter* painter) {
    const QRect r = item.rect;
    const bool selected = item.state & QStyle::State_Selected;
    // Selected alone means the item is merely highlighted; selected and sunken together mean its
    // drop-down is open.
    const bool open = selected && (item.state & QStyle::State_Sunken);
    painter->save();
    if (open) {
        painter->fillRect(r, menuOpenBarItemColour(item.palette));
        // Down the left, across the top and down the right: the drop-down below closes the box.
        painter->setPen(menuLineColour(item.palette));
        painter->drawLine(r.bottomLeft(), r.topLeft());
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.topRight(), r.bottomRight());
    } else if (selected) {
        painter->fillRect(r, kMenuHighlightColour);
        drawFrameLine(painter, r, menuHighlightBorderColour(item.palette));
    } else {
        painter->fillRect(r, systemColour(item.palette, QPalette::Button));
    }
    painter->setPen(Qt::black);
    painter->drawText(r, Qt::AlignHCenter | kTextFlags, item.text);
    painter->restore();
}

}  // namespace

// A text height of 15 gives 19 and so the minimum of 20; a text height of 18 gives 22. Bar items
// and drop-down items both use this.
int menuItemHeight(const QFontMetrics& metrics) {
    return qMax(kMenuMinItemHeight, metrics.height() + 4);
}

QColor menuHighlightBorderColour(const QPalette& palette) {
    return less50(systemColour(palette, QPalette::Highlight));
}

// The channels are lightened one by one: a face of (240, 240, 240) becomes (248, 248, 248).
QColor menuOpenBarItemColour(const QPalette& palette) {
    const QColor face = systemColour(palette, QPalette::Button);
    return {halfwayToWhite(face.red()), halfwayToWhite(face.green()), halfwayToWhite(face.blue())};
}

QColor menuLineColour(const QPalette& palette) {
    return less50(systemColour(palette, QPalette::Dark));
}

// QProxyStyle takes ownership of its base. Handing it the application's own style object would tie
// that shared object to this one's lifetime, so a new instance is created by name.
MenuStyle::MenuStyle(QStyle* base) : QProxyStyle(base ? base : QStyleFactory::create(QApplication::style()->name())) {}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    // The cases handled here return without calling the base, so none of the desktop style's menu
    // drawing shows through. An option of another type draws nothing for an item.
    switch (element) {
        case CE_MenuItem:
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) drawMenuItem(*item, painter);
            return;
        case CE_MenuBarItem:
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
                drawMenuBarItem(*item, painter);
            return;
        case CE_MenuBarEmptyArea:
            painter->fillRect(option->rect, systemColour(option->palette, QPalette::Button));
            return;
        case CE_MenuEmptyArea:
            painter->fillRect(option->rect, kMenuItemColour);
            return;
        default:
            QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void MenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    switch (element) {
        case PE_PanelMenu:
            painter->fillRect(option->rect, kMenuItemColour);
            return;
        case PE_FrameMenu:
            drawFrameLine(painter, option->rect, menuLineColour(option->palette));
            return;
        // Nothing is painted for the panel, as drawControl fills both the bar's items and its
        // empty area.
        case PE_PanelMenuBar:
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

int MenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
        // Leaves room for the one-pixel line that PE_FrameMenu draws; a thicker frame needs a
        // larger value here.
        case PM_MenuPanelWidth:
            return 1;
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuDesktopFrameWidth:
        case PM_MenuBarPanelWidth:
        case PM_MenuBarItemSpacing:
        case PM_MenuBarHMargin:
        case PM_MenuBarVMargin:
        case PM_SubMenuOverlap:
            return 0;
        // Limited to menus because other widgets that ask through this style should keep the base
        // style's icon size.
        case PM_SmallIconSize:
            if (isMenuWidget(widget)) return kIconSize;
            break;
        default:
            break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    switch (hint) {
        // Lets Alt pressed alone give the keyboard to the bar, which MenuKeys::enterKeyboardMode
        // depends on.
        case SH_MenuBar_AltKeyNavigation:
        case SH_UnderlineShortcut:
        case SH_Menu_MouseTracking:
        case SH_MenuBar_MouseTracking:
        case SH_Menu_SpaceActivatesItem:
        case SH_Menu_SelectionWrap:
            return 1;
        // Typing in a menu follows the program's own rules (MenuKeys), not a search by prefix.
        case SH_Menu_KeyboardSearch:
        // Without a mask the drop-down window keeps its full rectangle, matching the square frame
        // drawn around it.
        case SH_Menu_Mask:
        case SH_Menu_Scrollable:
        case SH_Menu_FillScreenWithScroll:
        case SH_Menu_FlashTriggeredItem:
        case SH_Menu_FadeOutOnHide:
        case SH_Menu_AllowActiveAndDisabled:
        case SH_Menu_SupportsSections:
        case SH_DrawMenuBarSeparator:
        case SH_MainWindow_SpaceBelowMenuBar:
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                  const QWidget* widget) const {
    // Null when the option is not for a menu item; the item cases then leave the switch for the
    // base style's size.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    switch (type) {
        case CT_MenuBarItem:
            if (!item) break;
            return {item->fontMetrics.horizontalAdvance(withoutMnemonic(item->text)) + 2 * kMenuBarItemMargin,
                    menuItemHeight(item->fontMetrics)};
        case CT_MenuItem: {
            if (!item) break;
            const QFontMetrics& metrics = item->fontMetrics;
            const auto [caption, shortcut] = splitItemText(item->text);
            const int height = menuItemHeight(metrics);
            // With a caption of 60, a shortcut of 40 and a height of 20 the width is 60 + 40 + 20
            // + 15 = 135. If the widest shortcut is 50, 85 is returned and the menu brings it back
            // to 135.
            const int width = metrics.horizontalAdvance(withoutMnemonic(caption) + shortcut) + height + kWidthExtra;
            // The menu widens every item by its widest shortcut afterwards; take that back here.
            return {width - widestShortcut(widget, metrics), height};
        }
        // The contents size is kept as it is, so the base style cannot add margins of its own.
        case CT_Menu:
        case CT_MenuBar:
            return contentsSize;
        default:
            break;
    }
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

void MenuStyle::polish(QWidget* widget) {
    // The base style's polish is skipped for menus, which keeps its changes to their windows out.
    if (isMenuWidget(widget)) {
        widget->setAttribute(Qt::WA_TranslucentBackground, false);
        return;
    }
    QProxyStyle::polish(widget);
}

void MenuStyle::unpolish(QWidget* widget) {
    // The base never polished these widgets, so it has nothing to undo on them.
    if (isMenuWidget(widget)) return;
    QProxyStyle::unpolish(widget);
}

}  // namespace vm
