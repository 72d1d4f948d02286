#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

namespace vm {

// A typed character picks menu items by three rules, letter case ignored:
// 1. the items whose access key it is (an access key is a Latin letter or digit marked by "&");
// 2. failing that, the items without an access key whose caption begins with it;
// 3. one match is chosen as if clicked (a menu of the bar opens); of several, the next after
//    the highlighted item, or the first, is highlighted without being chosen; none: ignored.
QList<QAction*> typedMatches(const QList<QAction*>& items, QChar typed);
// Of several matches, the one to highlight next.
QAction* nextMatch(const QList<QAction*>& matches, const QAction* highlighted);

// Applies the rules while a drop-down of the bar is open, on the bar after Alt, and together
// with Alt anywhere in the bar's window. It replaces Qt's own access-key handling there, which
// knows only "&" keys and so no Cyrillic caption.
class MenuKeys : public QObject {
    Q_OBJECT
public:
    explicit MenuKeys(QMenuBar* bar);
    ~MenuKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool typeOnBar(QChar typed);
    void typeInMenu(QMenu* menu, QChar typed);
    void enterKeyboardMode();
    bool isBarMenu(const QMenu* menu) const;

    QMenuBar* bar_;
};

}  // namespace vm
