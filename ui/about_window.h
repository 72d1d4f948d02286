#pragma once

#include "ui/fixed_dialog.h"

namespace vm {

// "О программе Vistamark": the program's name over a background picture, with the logo in its
// top-left corner. No buttons; closed with its close box. It shows the same every time.
class AboutWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent);
};

// A picture drawn from one of the About window's SVG files at the given pixel size.
QPixmap aboutPicture(const QString& name, QSize size);

}  // namespace vm
