/*
 * Splits an area between a list and a preview and lets the user drag the border. Bar turns mouse
 * and key events into beginDrag(), dragTo() and endDrag(), with dragging_ telling whether a drag
 * is on. During a drag only DragLine moves, and its x position is the width being tried;
 * endDrag(true) reads it back into listWidth_, from which placePanels() lays out the panels and
 * the bar.
 */
#include "ui/list_splitter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vm {

// The bar between the panels; it starts, follows and ends a drag.
class ListSplitter::Bar : public QWidget {
public:
    explicit Bar(ListSplitter* splitter) : QWidget(splitter), splitter_(splitter) {
        setCursor(Qt::SplitHCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || splitter_->dragging_) return;
        // Esc must reach the drag wherever the keyboard focus is.
        grabKeyboard();
        splitter_->beginDrag(qRound(event->globalPosition().x()));
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (splitter_->dragging_) splitter_->dragTo(qRound(event->globalPosition().x()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !splitter_->dragging_) return;
        // The line is brought to the release point first, since endDrag() takes the new width from
        // where the line stands.
        splitter_->dragTo(qRound(event->globalPosition().x()));
        splitter_->endDrag(true);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (splitter_->dragging_ && event->key() == Qt::Key_Escape) {
            // The button is still down here; with dragging_ off, the moves and the release that
            // follow are ignored.
            splitter_->endDrag(false);
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    ListSplitter* splitter_;
};

// The hatched line that shows where the bar will land.
class ListSplitter::DragLine : public QWidget {
public:
    explicit DragLine(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

ListSplitter::ListSplitter(QWidget* listPanel, QWidget* previewPanel, int listWidth, QWidget* parent)
    : QWidget(parent), listPanel_(listPanel), previewPanel_(previewPanel), listWidth_(listWidth) {
    listPanel_->setParent(this);
    previewPanel_->setParent(this);
    bar_ = new Bar(this);
    line_ = new DragLine(this);
    placePanels();
}

int ListSplitter::draggedWidth(int startWidth, int dx) const {
    // With an area 700 wide and a start at 305, dx 500 gives min(805, 665) = 665, while dx -290
    // gives 15, raised to 30 and so returned as 0. In an area under 65 pixels the upper bound
    // falls below 30 and the outer qMax wins.
    const int kept = qMax(qMin(startWidth + dx, width() - kBarWidth - kMinPanelWidth), kMinPanelWidth);
    return kept == kMinPanelWidth ? 0 : kept;
}

void ListSplitter::beginDrag(int globalX) {
    dragging_ = true;
    dragStartX_ = globalX;
    dragWidth_ = listWidth_;
    line_->setGeometry(listWidth_, 0, kBarWidth, height());
    line_->raise();
    line_->show();
}

void ListSplitter::dragTo(int globalX) {
    line_->move(draggedWidth(dragWidth_, globalX - dragStartX_), 0);
}

void ListSplitter::endDrag(bool apply) {
    dragging_ = false;
    bar_->releaseKeyboard();
    line_->hide();
    if (apply) {
        listWidth_ = line_->x();
        placePanels();
    }
}

void ListSplitter::resizeEvent(QResizeEvent*) {
    placePanels();
    line_->resize(kBarWidth, height());
}

void ListSplitter::placePanels() {
    const int h = height();
    listPanel_->setVisible(listWidth_ > 0);
    listPanel_->setGeometry(0, 0, listWidth_, h);
    bar_->setGeometry(listWidth_, 0, kBarWidth, h);
    const int previewLeft = listWidth_ + kBarWidth;
    // listWidth_ is not cut down when the area shrinks, so the space left can be negative; qMax
    // turns that into an empty preview.
    previewPanel_->setGeometry(previewLeft, 0, qMax(width() - previewLeft, 0), h);
}

}  // namespace vm
