/*
 * Shows the preview picture with the stamp text over it inside a scrolling area. A change signal
 * from the preview or the label leads to sync(), which places both widgets and sizes their common
 * parent, and then to a repaint of the one that changed. In the other direction, scrolling and
 * resizing report the visible rectangle to the preview, and pointer events over the picture go to
 * the placement object. The widgets hold references into the workspace, so it must outlive them.
 */
#include "ui/preview_area.h"

#include "stamp/placement.h"
#include "stamp/stamp_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <new>

namespace vm {

PictureView::PictureView(Workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureView::paintEvent(QPaintEvent* event) {
    const DecodedPicture& picture = ws_.preview.picture();
    if (picture.isNull()) return;
    QPainter painter(this);
    const QPoint origin = ws_.preview.partOrigin();
    // The decoded picture begins at origin within the widget, so the area to repaint is cut to it
    // and then shifted into the picture's own coordinates. With an origin of (100, 200), the point
    // (150, 250) is read from (50, 50).
    const QRect area = event->rect() & QRect(origin, picture.size());
    if (area.isEmpty()) return;
    const QRect inPart = area.translated(-origin);
    if (picture.axesSwapped())
        painter.drawImage(area.topLeft(), picture.region(inPart));
    else
        painter.drawImage(area.topLeft(), picture.pixels(), inPart);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    ws_.placement.beginDrag(event->button());
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    ws_.placement.dragTo(event->position().toPoint());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left button keeps the pointer captured; other releases count over the picture only.
    if (event->button() != Qt::LeftButton && !rect().contains(event->position().toPoint())) {
        ws_.placement.cancelDrag();
        return;
    }
    ws_.placement.endDrag(event->position().toPoint());
}

StampLabelView::StampLabelView(const StampLabel& label, QWidget* parent) : QWidget(parent), label_(label) {}

void StampLabelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The text starts inset by the backing's reach because sync() places this view that far up and
    // to the left of the text cell.
    const QMargins reach = label_.backingReach();
    try {
        drawStampText(painter, QPoint(reach.left(), reach.top()), label_.text(), label_.drawnFont(), label_.look());
    } catch (const std::bad_alloc&) {
        // A stamp too large for the memory left is not shown; saving it says why.
    }
}

void StampLabelView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

PreviewArea::PreviewArea(Workspace& ws, QWidget* parent) : QScrollArea(parent), ws_(ws) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    content_ = new QWidget;
    picture_ = new PictureView(ws, content_);
    stamp_ = new StampLabelView(ws.label, content_);
    setWidget(content_);
    connect(&ws.preview, &Preview::changed, this, [this] {
        // Setting an unchanged geometry repaints nothing, so new content needs the update() that
        // follows.
        sync();
        picture_->update();
    });
    connect(&ws.label, &StampLabel::changed, this, [this] {
        sync();
        stamp_->update();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &PreviewArea::viewMoved);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PreviewArea::viewMoved);
    sync();
}

void PreviewArea::sync() {
    const QSize pictureSize = ws_.preview.size();
    picture_->setGeometry(QRect(QPoint(0, 0), pictureSize));
    // A hand-edited stamp place may be anywhere in 32 bits; keep the arithmetic in range.
    const auto clamp = [](qint64 v) {
        return static_cast<int>(std::clamp<qint64>(v, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    };
    // The view holds the backing too, which reaches beyond the text cell.
    const QMargins reach = ws_.label.backingReach();
    const QSize labelSize = ws_.label.size().grownBy(reach);
    // With a label at 10, a reach of 4 on each side and text 50 wide, the view spans 58 pixels
    // from 6 to 64, and a picture 40 wide then gets a content width of 64.
    const int left = clamp(qint64{ws_.label.labelLeft()} - reach.left());
    const int top = clamp(qint64{ws_.label.labelTop()} - reach.top());
    stamp_->setGeometry(QRect(QPoint(left, top), labelSize));
    stamp_->setVisible(ws_.label.isVisible());
    stamp_->raise();
    // The area scrolls far enough to show a stamp that lies beyond the picture.
    const int width = clamp(std::max<qint64>(pictureSize.width(), qint64{left} + labelSize.width()));
    const int height = clamp(std::max<qint64>(pictureSize.height(), qint64{top} + labelSize.height()));
    content_->resize(std::max(width, 1), std::max(height, 1));
}

void PreviewArea::viewMoved() {
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The picture sits at (0, 0) of the scrolled content, so scroll positions serve directly as
    // picture coordinates.
    ws_.preview.setVisibleArea(QRect(scroll, viewport()->size()));
}

void PreviewArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // A resize can change the visible size without moving a scroll bar, so valueChanged alone
    // would miss it.
    viewMoved();
}

}  // namespace vm
