#pragma once

#include "core/dialogs.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vm {

// The font dialog of the stamp: face, style, size in points, strike-out, underline and colour,
// with a sample of the text in the font being chosen. The common colours come first in a list;
// any other colour is one click away. Enter confirms and Esc cancels, as in any font dialog.
class StampFontDialog : public QDialog {
    Q_OBJECT
public:
    StampFontDialog(QWidget* parent, const Dialogs::FontChoice& initial, const QString& sample);

    // The font as the controls now give it.
    Dialogs::FontChoice choice() const;

    QLineEdit* faceEdit() const { return faceEdit_; }
    QListWidget* faceList() const { return faceList_; }
    QListWidget* styleList() const { return styleList_; }
    QLineEdit* sizeEdit() const { return sizeEdit_; }
    QListWidget* sizeList() const { return sizeList_; }
    QCheckBox* strikeOutBox() const { return strikeOut_; }
    QCheckBox* underlineBox() const { return underline_; }
    QComboBox* colorBox() const { return colorBox_; }
    QPushButton* otherColorButton() const { return otherColor_; }
    QPushButton* okButton() const { return ok_; }
    QWidget* samplePane() const { return sample_; }

    // The common colours, in the order the list offers them.
    static const QList<QPair<QString, QColor>>& commonColors();

private:
    void faceTyped(const QString& text);
    void sizeTyped(const QString& text);
    void setColor(const QColor& color);
    void chooseOtherColor();
    void refresh();

    QLineEdit* faceEdit_;
    QListWidget* faceList_;
    QLineEdit* styleEdit_;
    QListWidget* styleList_;
    QLineEdit* sizeEdit_;
    QListWidget* sizeList_;
    QCheckBox* strikeOut_;
    QCheckBox* underline_;
    QComboBox* colorBox_;
    QPushButton* otherColor_;
    QWidget* sample_;
    QPushButton* ok_;
    QColor color_;
};

}  // namespace vm
