#pragma once

#include "list/workspace.h"
#include "ui/fixed_dialog.h"

class QComboBox;

namespace vm {

// "Формат": date and time, or the date only. Each time it opens it shows the date format the
// stamp follows now; "Применить" stores the entry's index as the format's code.
class FormatDialog : public FixedDialog {
    Q_OBJECT
public:
    FormatDialog(Workspace& ws, QWidget* parent);

    QComboBox* choiceBox() const { return choice_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int kDateAndTimeEntry = 0;
    static constexpr int kDateEntry = 1;

    void apply();

    Workspace& ws_;
    QComboBox* choice_;
    QPushButton* apply_;
    QPushButton* cancel_;
};

}  // namespace vm
