#include "ui/fixed_dialog.h"

#include "stamp/stamp_font.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace vm {

FixedDialog::FixedDialog(QWidget* parent, Kind kind, const QString& caption, QSize clientSize, int margin)
    : QDialog(parent) {
    const Qt::WindowFlags type = kind == Kind::ToolWindow ? Qt::Tool : Qt::Dialog;
    setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(clientSize + QSize(2 * margin, 2 * margin));
    client_ = new QWidget(this);
    client_->setGeometry(margin, margin, clientSize.width(), clientSize.height());
}

int FixedDialog::runModal() {
    // Placed here rather than left to the toolkit, which guesses at the title bar's height
    // where no window manager tells it.
    if (const QWidget* owner = parentWidget()) {
        QRect place(QPoint(), size());
        place.moveCenter(owner->window()->geometry().center());
        setGeometry(place);
    }
    return exec();
}

void FixedDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

QPushButton* FixedDialog::makeButton(const QString& text) {
    auto* button = new QPushButton(text, client_);
    button->setAutoDefault(false);
    return button;
}

QFont designFont(const QString& face, int points, bool bold) {
    QFont font(face);
    font.setPixelSize(static_cast<int>(std::lround(points * screenDpi() / 72.0)));
    font.setBold(bold);
    // The faces these windows were laid out in are narrow; the desktop's stand-in for a missing
    // one is usually wider, and its narrower cut keeps every text within its place.
    if (QFontInfo(font).family().compare(face, Qt::CaseInsensitive) != 0) font.setStretch(QFont::SemiCondensed);
    return font;
}

QLabel* FixedDialog::placeLabel(QLabel* label, int x, int y, int width, int height) {
    // A text drawn wider than it was laid out grows to the right rather than being cut.
    label->setGeometry(x, y, std::max(width, label->sizeHint().width()), height);
    return label;
}

}  // namespace vm
