#include "ui/status_panels.h"

#include "core/messages.h"

#include <QLabel>
#include <QLayout>
#include <QList>
#include <QProgressBar>
#include <algorithm>

namespace vm {

namespace {

constexpr int kGap = 2;  // between two panels, side by side or one above the other
constexpr int kProgressWidth = 220;

// The hint panel, its first item, and the panels beside it, the rest, in the rows that
// StatusPanels describes. Its height follows its width, and the status bar's follows it.
class PanelRows : public QLayout {
public:
    explicit PanelRows(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~PanelRows() override {
        while (QLayoutItem* item = PanelRows::takeAt(0)) delete item;
    }

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }

    QSize sizeHint() const override {
        const int beside = besideWidth();
        return {items_.value(0)->sizeHint().width() + (beside > 0 ? beside + kGap : 0), rowHeight()};
    }
    QSize minimumSize() const override { return {besideWidth(), rowHeight()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const int rows = rowsAt(width);
        return rows * rowHeight() + (rows - 1) * kGap;
    }

    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        const int height = rowHeight();
        const int rows = rowsAt(rect.width());
        const int beside = besideWidth();
        const int hintWidth = rows == 1 && beside > 0 ? rect.width() - beside - kGap : rect.width();
        items_.value(0)->setGeometry(QRect(rect.left(), rect.top(), hintWidth, height));
        // From the right edge leftwards; in a row of their own the first takes what is left.
        const QList<QLayoutItem*> shown = shownBeside();
        const int top = rows == 1 ? rect.top() : rect.top() + height + kGap;
        int right = rect.left() + rect.width();
        for (qsizetype i = shown.size() - 1; i >= 0; --i) {
            const int width = rows == 2 && i == 0 ? right - rect.left() : shown[i]->sizeHint().width();
            right -= width;
            shown[i]->setGeometry(QRect(right, top, width, height));
            right -= kGap;
        }
    }

private:
    QList<QLayoutItem*> shownBeside() const {
        QList<QLayoutItem*> shown;
        for (qsizetype i = 1; i < items_.size(); ++i)
            if (!items_[i]->isEmpty()) shown << items_[i];
        return shown;
    }
    // The panels beside the hint panel side by side; none take no room.
    int besideWidth() const {
        int width = 0;
        for (const QLayoutItem* item : shownBeside()) width += item->sizeHint().width() + kGap;
        return std::max(0, width - kGap);
    }
    int rowHeight() const {
        int height = 0;
        for (const QLayoutItem* item : items_) height = std::max(height, item->minimumSize().height());
        return height;
    }
    int rowsAt(int width) const {
        const int beside = besideWidth();
        return beside == 0 || width - beside - kGap >= width / 2 ? 1 : 2;
    }

    QList<QLayoutItem*> items_;
};

}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
    auto* rows = new PanelRows(this);
    hint_ = new QLabel(this);
    hint_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    rows->addWidget(hint_);
    note_ = new QLabel(message::kNoCaptureDate, this);
    note_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    note_->hide();
    rows->addWidget(note_);
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(true);
    progress_->setFixedWidth(kProgressWidth);
    progress_->hide();
    rows->addWidget(progress_);
}

}  // namespace vm
