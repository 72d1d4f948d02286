#include "ui/picture_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vm {

PictureListView::PictureListView(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Only the left button selects; another button would move the current entry without the
// picture being shown.
void PictureListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
    pressedOn_ = currentIndex();
    if (indexAt(event->position().toPoint()).isValid()) emit userMoved();
}

void PictureListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

// Dragging with the button held moves the current entry too; the entry it ends on is shown.
void PictureListView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && currentIndex() != pressedOn_ && currentIndex().isValid()) emit userMoved();
}

void PictureListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        emit deletePressed();
        return;
    }
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (currentIndex() != before && currentIndex().isValid()) emit userMoved();
}

}  // namespace vm
