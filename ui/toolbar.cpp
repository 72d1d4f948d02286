#include "ui/toolbar.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vm {

void paintToolbarGradient(QPainter& painter, const QRect& rect) {
    for (int y = 0; y < 64; ++y) {
        // 255 in the top row down to 128 in the 62nd, then two dark rows.
        const int v = y < 62 ? 255 - (127 * y + 30) / 61 : 77;
        painter.fillRect(QRect(rect.left(), rect.top() + y, rect.width(), 1), QColor(v, v, v));
    }
}

PictureButton::PictureButton(const QString& word, const QString& hint, QWidget* parent) : QAbstractButton(parent) {
    setText(word);
    setStatusTip(hint);
    setFixedSize(64, 64);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void PictureButton::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintToolbarGradient(painter, rect());
    QFont font = painter.font();
    font.setBold(hot_);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect textRect = rect().adjusted(0, isDown() ? 1 : 0, 0, isDown() ? 1 : 0);
    painter.drawText(textRect.adjusted(0, 36, 0, -4), Qt::AlignHCenter | Qt::AlignTop, text());
}

ToolbarStrip::ToolbarStrip(QWidget* parent) : QWidget(parent) {
    setFixedHeight(64);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    row_->addStretch(1);
}

PictureButton* ToolbarStrip::addButton(const QString& word, const QString& hint) {
    auto* button = new PictureButton(word, hint, this);
    row_->insertWidget(row_->count() - 1, button);
    return button;
}

void ToolbarStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintToolbarGradient(painter, rect());
}

}  // namespace vm
