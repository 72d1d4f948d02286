#include "ui/status_hints.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <utility>

namespace vm {

StatusHints::StatusHints(QMainWindow* window) : QObject(window), window_(window) {
    connect(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock, this,
            &StatusHints::refresh);
    qApp->installEventFilter(this);
}

StatusHints::~StatusHints() {
    qApp->removeEventFilter(this);
}

void StatusHints::refresh() {
    if (!window_->isVisible()) return;
    const QString hint = hintUnderPointer();
    if (std::exchange(announced_, false)) {
        hint_ = hint;
        return;
    }
    if (hint == hint_) return;
    hint_ = hint;
    emit hintChanged(hint_);
}

void StatusHints::announce(const QString& text) {
    announced_ = true;
    emit hintChanged(text);
}

void StatusHints::dismiss() {
    announced_ = false;
    hint_ = hintUnderPointer();
    emit hintChanged(hint_);
}

QString StatusHints::hintUnderPointer() const {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        const QAction* item = menu->activeAction();
        return item ? item->statusTip() : QString();
    }
    if (const auto* bar = qobject_cast<const QMenuBar*>(window_->menuWidget()); bar && bar->activeAction())
        return bar->activeAction()->statusTip();
    for (QWidget* w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget()) {
        if (!w->statusTip().isEmpty()) return w->statusTip();
        if (w->isWindow()) break;
    }
    return {};
}

bool StatusHints::belongsToWindow(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == window_) return true;
        // The window's drop-downs count as its own; its dialogs do not.
        if (w->isWindow() && !qobject_cast<const QMenu*>(w)) return false;
    }
    return false;
}

bool StatusHints::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A batch run handles input between pictures without ever going idle; the hint follows
    // the pointer all the same. Every pointer move comes here, over a control that does not
    // track the pointer as well.
    if (type == QEvent::MouseMove || type == QEvent::Enter || type == QEvent::Leave) {
        refresh();
        return false;
    }
    // A control shown, hidden or moved under a pointer at rest, as Start and Stop are when a run
    // begins, changes the hint as well, once the controls have taken their new places.
    if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move) {
        if (!refreshPending_) {
            refreshPending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    refreshPending_ = false;
                    refresh();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    if (type != QEvent::ToolTip && type != QEvent::StatusTip) return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && belongsToWindow(widget);
}

}  // namespace vm
