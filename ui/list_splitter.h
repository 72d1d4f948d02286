#pragma once

#include <QWidget>

namespace vm {

// The main area: the list panel at the left, a 5-pixel splitter bar, and the preview panel
// taking the rest. Dragging the bar with the left button shows a hatched line that follows the
// pointer; the list panel takes the new width on release. The width is the old width plus the
// distance dragged, kept between 30 pixels and the area's width less 35 (so the preview keeps
// 30); a width kept at 30 collapses the list to nothing, and a drag to the right brings it back.
// Esc during a drag ends it with no change. The width is not remembered between runs.
class ListSplitter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 5;
    static constexpr int kMinPanelWidth = 30;

    ListSplitter(QWidget* listPanel, QWidget* previewPanel, int listWidth, QWidget* parent);

    int listWidth() const { return listWidth_; }
    QWidget* bar() const { return bar_; }
    bool isDragging() const { return dragging_; }

    // The list panel's width after a drag of dx pixels from its width when the drag started.
    int draggedWidth(int startWidth, int dx) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Bar;
    class DragLine;
    friend class Bar;

    void beginDrag(int globalX);
    void dragTo(int globalX);
    void endDrag(bool apply);
    void placePanels();

    QWidget* listPanel_;
    QWidget* previewPanel_;
    QWidget* bar_;
    QWidget* line_;
    int listWidth_;
    bool dragging_ = false;
    int dragStartX_ = 0;
    int dragWidth_ = 0;
};

}  // namespace vm
