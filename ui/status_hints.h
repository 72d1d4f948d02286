#pragma once

#include <QObject>
#include <QString>

class QMainWindow;
class QWidget;

namespace vm {

// The hint the status bar shows. Each time the program has handled its pending input and goes
// idle, and each time the pointer moves or a control comes, goes or moves, also while a batch
// run keeps the program from going idle, the hint becomes that of the control under the
// pointer, or of its nearest enclosing control that has one (a control's hint is its status
// tip); while a menu is in use it is the highlighted item's hint, which is always empty.
// Nothing is taken while the window is not shown. No tooltip shows anywhere in the window, and
// Qt's own status-tip messages are kept off the status bar.
class StatusHints : public QObject {
    Q_OBJECT
public:
    explicit StatusHints(QMainWindow* window);
    ~StatusHints() override;

    QString hint() const { return hint_; }
    // Shows text in place of the hint until the hint under the pointer is another than the one
    // the next look finds while the window is shown, or until dismissed.
    void announce(const QString& text);
    // Puts the hint back in place of what was announced.
    void dismiss();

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
    bool announced_ = false;  // the next refresh takes the hint under the pointer without showing it
    bool refreshPending_ = false;
};

}  // namespace vm
