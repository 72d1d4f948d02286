#pragma once

#include <QObject>
#include <QString>

class QMainWindow;
class QWidget;

namespace vm {

// The hint the status bar shows. Each time the program has handled its pending input and goes
// idle, the hint becomes that of the control under the pointer, or of its nearest enclosing
// control that has one (a control's hint is its status tip); while a menu is in use it is the
// highlighted item's hint, which is always empty. No tooltip shows anywhere in the window, and
// Qt's own status-tip messages are kept off the status bar.
class StatusHints : public QObject {
    Q_OBJECT
public:
    explicit StatusHints(QMainWindow* window);
    ~StatusHints() override;

    QString hint() const { return hint_; }
    // Shows text in place of the hint until the pointer comes to rest where another hint
    // applies.
    void announce(const QString& text);

signals:
    void hintChanged(const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    QString hintUnderPointer() const;
    bool belongsToWindow(const QWidget* widget) const;

    QMainWindow* window_;
    QString hint_;
};

}  // namespace vm
