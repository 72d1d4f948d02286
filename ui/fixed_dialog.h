#pragma once

#include <QDialog>
#include <QFont>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;

namespace vm {

// A small window of fixed size with a close box only, its controls at set places in a client
// area with an empty margin around it. It has no default and no cancel button: Enter and Esc
// close it not, only its close box and its own buttons do.
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Dialog, ToolWindow };  // a tool window has the small caption bar

    FixedDialog(QWidget* parent, Kind kind, const QString& caption, QSize clientSize, int margin);

    // The area the controls stand in; the window is this plus the margin on every side.
    QWidget* clientArea() const { return client_; }

    // Shows the window modally, centred over the window it belongs to; returns when it closes.
    int runModal();

protected:
    void keyPressEvent(QKeyEvent* event) override;

    // Puts a control of the client area at x, y with the given size.
    template <class Control>
    Control* place(Control* control, int x, int y, int width, int height) {
        control->setGeometry(x, y, width, height);
        return control;
    }
    // A text label at x, y, at least as large as given; set its text and font first.
    QLabel* placeLabel(QLabel* label, int x, int y, int width, int height);
    // A push button that Enter does not press.
    QPushButton* makeButton(const QString& text);

private:
    QWidget* client_;
};

// A face at a size in points, made as many pixels high as the points come to on this screen,
// the same rule the stamp's font follows.
QFont designFont(const QString& face, int points, bool bold = false);

}  // namespace vm
