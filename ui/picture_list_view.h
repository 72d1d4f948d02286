#pragma once

#include <QListView>

namespace vm {

// ListBox1: the picture list with extended selection. A click on an entry or a keyboard move
// made by the user is announced; the Delete key, with any modifiers, asks for removal.
class PictureListView : public QListView {
    Q_OBJECT
public:
    explicit PictureListView(QWidget* parent);

signals:
    void userMoved();
    void deletePressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vm
