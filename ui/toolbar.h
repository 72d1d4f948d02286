#pragma once

#include "ui/toolbar_pictures.h"

#include <QAbstractButton>
#include <QWidget>

class QHBoxLayout;

namespace vm {

// A 64 x 64 toolbar button that is nothing but its two pictures: the normal one, the hot one
// while the pointer is inside it and no dialog holds the window, and the hot one a pixel lower
// while the left button is held on it. The command runs when the left button is released over
// it; a press that slides off before the release runs nothing.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    // word: the button's word, which its pictures show and which chooses its icon.
    PictureButton(const QString& word, const QString& hint, QWidget* parent);
    QSize sizeHint() const override { return {kButtonSize, kButtonSize}; }
    bool isHot() const { return hot_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHot(bool hot);

    ButtonPictures pictures_;
    bool hot_ = false;
};

// The strip under the menu bar: 64 pixels high, buttons packed from the left edge with no
// gaps (a hidden button takes no room), the background picture stretched over the rest.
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

}  // namespace vm
