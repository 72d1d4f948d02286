#pragma once

#include <QAbstractButton>
#include <QWidget>

class QHBoxLayout;

namespace vm {

// A 64 x 64 toolbar button: its word under a small icon on the toolbar gradient; the command
// runs when the left button is released over it.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(const QString& word, const QString& hint, QWidget* parent);
    QSize sizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hot_ = false;
};

// The strip under the menu bar: 64 pixels high, buttons packed from the left edge with no
// gaps (a hidden button takes no room), the gradient filling the rest.
class ToolbarStrip : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarStrip(QWidget* parent);
    PictureButton* addButton(const QString& word, const QString& hint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* row_;
};

// The toolbar background: white at the top falling to grey, with a dark line at the bottom.
void paintToolbarGradient(QPainter& painter, const QRect& rect);

}  // namespace vm
