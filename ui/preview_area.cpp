#include "ui/preview_area.h"

#include "stamp/placement.h"
#include "stamp/stamp_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace vm {

PictureView::PictureView(Workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureView::paintEvent(QPaintEvent* event) {
    const QImage& picture = ws_.preview.picture();
    if (picture.isNull()) return;
    QPainter painter(this);
    const QRect area = event->rect() & picture.rect();
    painter.drawImage(area.topLeft(), picture, area);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    Image1MouseDown(ws_.session, event->button());
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    Image1MouseMove(ws_.session, ws_.label, ws_.preview, event->position().toPoint());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left button keeps the pointer captured; other releases count over the picture only.
    if (event->button() != Qt::LeftButton && !rect().contains(event->position().toPoint())) {
        ws_.session.Dragging = false;
        return;
    }
    Image1MouseUp(ws_.session, ws_.label, ws_.preview, event->position().toPoint());
}

StampLabelView::StampLabelView(const StampLabel& label, QWidget* parent) : QWidget(parent), label_(label) {}

void StampLabelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawStampText(painter, QPoint(0, 0), label_.text(), label_.font());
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
        sync();
        picture_->update();
    });
    connect(&ws.label, &StampLabel::changed, this, [this] {
        sync();
        stamp_->update();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &PreviewArea::scrolled);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PreviewArea::scrolled);
    sync();
}

void PreviewArea::sync() {
    const QSize pictureSize = ws_.preview.size();
    picture_->setGeometry(QRect(QPoint(0, 0), pictureSize));
    const QPoint labelPos(ws_.label.LabelLeft() + scroll_.x(), ws_.label.LabelTop() + scroll_.y());
    const QSize labelSize = ws_.label.size();
    stamp_->setGeometry(QRect(labelPos, labelSize));
    stamp_->setVisible(ws_.label.isVisible());
    stamp_->raise();
    // The area scrolls far enough to show a stamp that lies beyond the picture.
    const int width = std::max(pictureSize.width(), labelPos.x() + labelSize.width());
    const int height = std::max(pictureSize.height(), labelPos.y() + labelSize.height());
    content_->resize(std::max(width, 1), std::max(height, 1));
}

void PreviewArea::scrolled() {
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QPoint delta = scroll - scroll_;
    scroll_ = scroll;
    ws_.preview.setOrigin(-scroll);
    ws_.label.setLabelLeft(ws_.label.LabelLeft() - delta.x());
    ws_.label.setLabelTop(ws_.label.LabelTop() - delta.y());
}

}  // namespace vm
