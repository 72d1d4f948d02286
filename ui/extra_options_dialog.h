#pragma once

#include "list/workspace.h"
#include "ui/fixed_dialog.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace vm {

// "Дополнительно...": where the stamp's date comes from, upright pictures, kept metadata, kept
// file times and kept JPEG blocks, the stamp's height relative to each picture and its
// backing. Every opening starts from the session; only "Применить" stores the choice, and then
// the shown picture and its stamp follow it at once.
class ExtraOptionsDialog : public FixedDialog {
    Q_OBJECT
public:
    ExtraOptionsDialog(Workspace& ws, QWidget* parent);

    // Sets the controls from the session, then shows the dialog modally.
    void showModal();

    QRadioButton* fileTimeButton() const { return fileTime_; }
    QRadioButton* captureDateButton() const { return captureDate_; }
    QCheckBox* uprightBox() const { return upright_; }
    QCheckBox* keepMetadataBox() const { return keepMetadata_; }
    QCheckBox* keepFileTimeBox() const { return keepFileTime_; }
    QCheckBox* stampHeightBox() const { return heightOn_; }
    QSpinBox* stampHeightField() const { return height_; }
    QComboBox* backingChoice() const { return backing_; }
    QCheckBox* losslessBox() const { return lossless_; }
    QPushButton* applyButton() const { return apply_; }

private:
    void apply();

    Workspace& ws_;
    QRadioButton* fileTime_;
    QRadioButton* captureDate_;
    QCheckBox* upright_;
    QCheckBox* keepMetadata_;
    QCheckBox* keepFileTime_;
    QCheckBox* heightOn_;
    QSpinBox* height_;
    QComboBox* backing_;
    QCheckBox* lossless_;
    QPushButton* apply_;
};

}  // namespace vm
