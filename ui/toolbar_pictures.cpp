#include "ui/toolbar_pictures.h"

#include "ui/svg_picture.h"

#include <QFont>
#include <QPainter>

namespace vm {

namespace {

constexpr int kSmallIcon = 24;
constexpr int kLargeIcon = 40;
constexpr int kIconTop = 6;
constexpr int kWordTop = 36;
constexpr int kWordHeight = 13;

QImage background() {
    QImage image(kButtonSize, kToolbarHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    paintToolbarBackground(painter, image.rect());
    return image;
}

// The word is part of the picture, so it has a face and size of its own rather than the
// desktop's, which could make it too wide for the button.
void drawWord(QPainter& painter, const QString& word) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(QColor(32, 32, 32));
    painter.drawText(QRect(0, kWordTop, kButtonSize, kWordHeight), Qt::AlignHCenter | Qt::AlignVCenter, word);
}

}  // namespace

QColor toolbarRowColour(int row) {
    if (row >= 62) return {77, 77, 77};
    // 255 down to 128 over rows 0..61, each row rounded to the nearest whole value.
    const int v = 255 - (127 * row + 30) / 61;
    return {v, v, v};
}

void paintToolbarBackground(QPainter& painter, const QRect& rect) {
    for (int y = 0; y < kToolbarHeight && y < rect.height(); ++y)
        painter.fillRect(QRect(rect.left(), rect.top() + y, rect.width(), 1), toolbarRowColour(y));
}

ButtonPictures composeButtonPictures(const QString& word, const QString& icon) {
    ButtonPictures pictures{background(), background()};
    {
        QPainter painter(&pictures.normal);
        painter.drawImage((kButtonSize - kSmallIcon) / 2, kIconTop,
                          renderWindowPicture(QStringLiteral("tb_%1_small").arg(icon), kSmallIcon, kSmallIcon));
        drawWord(painter, word);
    }
    {
        QPainter painter(&pictures.hot);
        drawWord(painter, word);
        painter.drawImage((kButtonSize - kLargeIcon) / 2, kIconTop,
                          renderWindowPicture(QStringLiteral("tb_%1_large").arg(icon), kLargeIcon, kLargeIcon));
    }
    return pictures;
}

}  // namespace vm
