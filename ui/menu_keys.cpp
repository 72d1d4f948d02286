#include "ui/menu_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace vm {

namespace {

// The character after a single "&", if it is a Latin letter or a digit; otherwise none.
QChar accessKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        const QChar key = caption[i + 1];
        if (key == u'&') {
            ++i;
            continue;
        }
        const char16_t c = key.toUpper().unicode();
        return ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) ? key : QChar();
    }
    return {};
}

bool sameLetter(QChar a, QChar b) {
    return a.toCaseFolded() == b.toCaseFolded();
}

QChar firstShownCharacter(const QString& caption) {
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size() && caption[i + 1] != u'&') continue;
        return caption[i];
    }
    return {};
}

// The character a key press types, with or without Alt; none for keys that type nothing.
QChar typedCharacter(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return {};
    QChar c;
    if (key.text().size() == 1)
        c = key.text().at(0);
    else if (key.text().isEmpty() && key.key() > 0x20 && key.key() <= 0xffff)
        c = QChar(char16_t(key.key()));
    return c.isPrint() && !c.isSpace() ? c : QChar();
}

void pressKey(QWidget* receiver, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &press);
}

}  // namespace

QList<QAction*> typedMatches(const QList<QAction*>& items, QChar typed) {
    QList<QAction*> byKey;
    QList<QAction*> byCaption;
    for (QAction* item : items) {
        if (item->isSeparator() || !item->isVisible() || !item->isEnabled()) continue;
        const QChar key = accessKey(item->text());
        if (!key.isNull()) {
            if (sameLetter(key, typed)) byKey << item;
        } else if (sameLetter(firstShownCharacter(item->text()), typed)) {
            byCaption << item;
        }
    }
    return byKey.isEmpty() ? byCaption : byKey;
}

QAction* nextMatch(const QList<QAction*>& matches, const QAction* highlighted) {
    const qsizetype at = matches.indexOf(highlighted);
    return matches.value(at >= 0 && at + 1 < matches.size() ? at + 1 : 0);
}

MenuKeys::MenuKeys(QMenuBar* bar) : QObject(bar), bar_(bar) {
    qApp->installEventFilter(this);
}

MenuKeys::~MenuKeys() {
    qApp->removeEventFilter(this);
}

bool MenuKeys::isBarMenu(const QMenu* menu) const {
    return menu && bar_->actions().contains(menu->menuAction());
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const QChar typed = typedCharacter(key);
    if (typed.isNull()) return false;
    if (auto* menu = qobject_cast<QMenu*>(watched); isBarMenu(menu)) {
        typeInMenu(menu, typed);
        return true;
    }
    if (watched == bar_) {
        typeOnBar(typed);
        return true;
    }
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget && (key.modifiers() & Qt::AltModifier) && widget->window() == bar_->window() &&
        !QApplication::activePopupWidget())
        return typeOnBar(typed);
    return false;
}

void MenuKeys::typeInMenu(QMenu* menu, QChar typed) {
    const QList<QAction*> matches = typedMatches(menu->actions(), typed);
    if (matches.isEmpty()) return;
    if (matches.size() > 1) {
        menu->setActiveAction(nextMatch(matches, menu->activeAction()));
        return;
    }
    // Return chooses the highlighted item the way the menu does it: closing the menus first.
    menu->setActiveAction(matches.first());
    pressKey(menu, Qt::Key_Return);
}

bool MenuKeys::typeOnBar(QChar typed) {
    const QList<QAction*> matches = typedMatches(bar_->actions(), typed);
    if (matches.isEmpty()) return false;
    QAction* target = matches.size() == 1 ? matches.first() : nextMatch(matches, bar_->activeAction());
    enterKeyboardMode();
    // The bar highlights without opening only when moved along by the arrow keys.
    for (qsizetype steps = bar_->actions().size(); bar_->activeAction() != target && steps > 0; --steps)
        pressKey(bar_, Qt::Key_Right);
    if (matches.size() == 1) {
        if (bar_->activeAction() == target)
            pressKey(bar_, Qt::Key_Down);  // opens it with its first item highlighted
        else
            bar_->setActiveAction(target);  // the bar could not take the keyboard: open it anyway
    }
    return true;
}

// The bar takes the keyboard when Alt is pressed and released alone; it is given such a press,
// so that Alt with a letter leaves it as Alt followed by the letter does.
void MenuKeys::enterKeyboardMode() {
    if (bar_->activeAction() && bar_->window()->focusWidget() == bar_) return;
    QWidget* receiver = QApplication::focusWidget();
    if (!receiver || receiver->window() != bar_->window()) receiver = bar_->window();
    const std::pair<QEvent::Type, Qt::KeyboardModifiers> altAlone[] = {
        {QEvent::ShortcutOverride, Qt::AltModifier}, {QEvent::KeyPress, Qt::AltModifier}, {QEvent::KeyRelease, {}}};
    for (const auto& [type, modifiers] : altAlone) {
        QKeyEvent event(type, Qt::Key_Alt, modifiers);
        QCoreApplication::sendEvent(receiver, &event);
    }
}

}  // namespace vm
