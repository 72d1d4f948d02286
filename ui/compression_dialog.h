#pragma once

#include "list/workspace.h"
#include "ui/fixed_dialog.h"

class QLabel;
class QScrollBar;

namespace vm {

// "Сжатие...": the JPEG quality on a scroll bar from 0 to 100. Every opening starts from the
// stored quality; only "Применить" stores the position.
class CompressionDialog : public FixedDialog {
    Q_OBJECT
public:
    CompressionDialog(Workspace& ws, QWidget* parent);

    // Sets the scroll bar from the stored quality, then shows the dialog modally.
    void showModal();

    QScrollBar* scrollBar() const { return scrollBar_; }
    QLabel* positionText() const { return position_; }
    QPushButton* applyButton() const { return apply_; }

private:
    void apply();

    Workspace& ws_;
    QScrollBar* scrollBar_;
    QLabel* position_;
    QPushButton* apply_;
};

}  // namespace vm
