#include "ui/picture_list_view.h"

#include "list/list_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace vm {

namespace {

QList<QUrl> urlsOf(const QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    return data && data->hasUrls() ? data->urls() : QList<QUrl>{};
}

}  // namespace

PictureListView::PictureListView(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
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

// A drag refused here never drops, so the notice comes as soon as it arrives over the list;
// one taken here is taken wherever over the list it moves and drops.
void PictureListView::dragEnterEvent(QDragEnterEvent* event) {
    if (!dropAddsAny(urlsOf(event))) {
        event->ignore();
        emit dropRefused();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PictureListView::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PictureListView::dropEvent(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit dropped(urlsOf(event));
}

}  // namespace vm
