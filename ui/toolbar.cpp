#include "ui/toolbar.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vm {

namespace {

// Each button's word and the name of its pair of drawings.
QString iconForWord(const QString& word) {
    static const QHash<QString, QString> kIcons{
        {QStringLiteral("Добавить"), QStringLiteral("add")},    {QStringLiteral("Удалить"), QStringLiteral("remove")},
        {QStringLiteral("Шрифт"), QStringLiteral("font")},      {QStringLiteral("Формат"), QStringLiteral("format")},
        {QStringLiteral("Начать"), QStringLiteral("start")},    {QStringLiteral("Стоп"), QStringLiteral("stop")},
        {QStringLiteral("О проекте"), QStringLiteral("about")},
    };
    return kIcons.value(word);
}

}  // namespace

PictureButton::PictureButton(const QString& word, const QString& hint, QWidget* parent)
    : QAbstractButton(parent), pictures_(composeButtonPictures(word, iconForWord(word))) {
    // The word names the button for accessibility and tests; it is drawn only in the pictures.
    setText(word);
    setStatusTip(hint);
    setFixedSize(kButtonSize, kButtonSize);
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
    if (isDown()) {
        // Sunk by a pixel: the background's top row shows above the picture.
        painter.fillRect(QRect(0, 0, width(), 1), toolbarRowColour(0));
        painter.drawImage(0, 1, pictures_.hot);
    } else {
        painter.drawImage(0, 0, hot_ ? pictures_.hot : pictures_.normal);
    }
}

ToolbarStrip::ToolbarStrip(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kToolbarHeight);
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
    paintToolbarBackground(painter, rect());
}

}  // namespace vm
