#include "ui/toolbar.h"

#include <QCursor>
#include <QEvent>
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
    setHot(true);
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    setHot(false);
    QAbstractButton::leaveEvent(event);
}

bool PictureButton::event(QEvent* event) {
    switch (event->type()) {
        // A dialog over the window takes the pointer from the button, and the button may never
        // hear that the pointer left it, nor, once the dialog closes, where the pointer went:
        // it is drawn hot only while the pointer is really over it.
        case QEvent::WindowBlocked:
            setHot(false);
            break;
        case QEvent::WindowUnblocked:
            setHot(rect().contains(mapFromGlobal(QCursor::pos())));
            break;
        default:
            break;
    }
    return QAbstractButton::event(event);
}

void PictureButton::setHot(bool hot) {
    if (hot == hot_) return;
    hot_ = hot;
    update();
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
