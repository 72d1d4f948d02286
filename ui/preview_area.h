#pragma once

#include "list/workspace.h"

#include <QScrollArea>
#include <QWidget>

namespace vm {

// The preview picture at its own pixel size. Pointer events go to the stamp dragging.
class PictureView : public QWidget {
    Q_OBJECT
public:
    PictureView(Workspace& ws, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Workspace& ws_;
};

// The stamp text over the preview, transparent, sized to its text and its backing. A press on
// it does nothing.
class StampLabelView : public QWidget {
    Q_OBJECT
public:
    StampLabelView(const StampLabel& label, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const StampLabel& label_;
};

// The scrolling preview area. Scrolling moves the picture and the stamp together; the stamp's
// place on the picture stays as it is.
class PreviewArea : public QScrollArea {
    Q_OBJECT
public:
    PreviewArea(Workspace& ws, QWidget* parent);

    PictureView* picture() const { return picture_; }
    StampLabelView* stamp() const { return stamp_; }

private:
    // Places the picture and the stamp and sizes the scrolled area to hold both; moving the
    // stamp repaints only what it uncovers and covers.
    void sync();
    // Tells the preview which part of the picture is in view.
    void viewMoved();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Workspace& ws_;
    QWidget* content_;
    PictureView* picture_;
    StampLabelView* stamp_;
};

}  // namespace vm
