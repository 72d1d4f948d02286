#pragma once

#include <QListView>
#include <QPersistentModelIndex>

namespace vm {

// The picture list with extended selection. A click on an entry or a keyboard move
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
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPersistentModelIndex pressedOn_;  // the current entry once the press was handled
};

}  // namespace vm
