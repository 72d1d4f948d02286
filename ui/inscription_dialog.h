#pragma once

#include "list/workspace.h"
#include "ui/fixed_dialog.h"

class QLineEdit;

namespace vm {

// "Надпись": the text printed after the date. Made once, after the session is restored: its
// field takes the restored inscription then and keeps what the user typed from one opening to
// the next, applied or not.
class InscriptionDialog : public FixedDialog {
    Q_OBJECT
public:
    InscriptionDialog(Workspace& ws, QWidget* parent);

    QLineEdit* field() const { return field_; }
    QPushButton* applyButton() const { return apply_; }

private:
    void apply();

    Workspace& ws_;
    QLineEdit* field_;
    QPushButton* apply_;
};

}  // namespace vm
