#pragma once

#include "list/workspace.h"
#include "ui/fixed_dialog.h"

class QComboBox;

namespace vm {

// "Формат": date and time, or the date only. Made once, after the session is restored: it
// takes its choice from the restored date format then and keeps whatever the user leaves in
// it from one opening to the next, applied or not.
class FormatDialog : public FixedDialog {
    Q_OBJECT
public:
    FormatDialog(Workspace& ws, QWidget* parent);

    QComboBox* choiceBox() const { return choice_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void apply();

    Workspace& ws_;
    QComboBox* choice_;
    QPushButton* apply_;
    QPushButton* cancel_;
};

}  // namespace vm
