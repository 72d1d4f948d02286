#pragma once

#include <QList>
#include <QListView>
#include <QPersistentModelIndex>
#include <QUrl>

namespace vm {

// The picture list with extended selection. A click on an entry or a keyboard move
// made by the user is announced; the Delete key, with any modifiers, asks for removal.
// Pictures and folders may be dropped on it: the drag shows a copy only when the drop would
// add something, and anything else is refused with a notice.
class PictureListView : public QListView {
    Q_OBJECT
public:
    explicit PictureListView(QWidget* parent);

signals:
    void userMoved();
    void deletePressed();
    // A drop of which at least one item is a picture or a folder.
    void dropped(const QList<QUrl>& urls);
    // Something that holds no picture and no folder came over the list.
    void dropRefused();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPersistentModelIndex pressedOn_;  // the current entry once the press was handled
};

}  // namespace vm
