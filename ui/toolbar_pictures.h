#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;
class QRect;

namespace vm {

inline constexpr int kToolbarHeight = 64;
inline constexpr int kButtonSize = 64;

// The toolbar background, one colour per row: white in the top row falling evenly to
// RGB(128, 128, 128) in the 62nd, then two rows of RGB(77, 77, 77) as a dark line along the bottom.
QColor toolbarRowColour(int row);

// The background picture stretched over rect (its rows run along the whole width).
void paintToolbarBackground(QPainter& painter, const QRect& rect);

// A button's two pictures on the background: the normal one shows the small icon in the upper
// half and the word below it; the hot one shows the word with the large icon drawn over it.
struct ButtonPictures {
    QImage normal;
    QImage hot;
};

// icon names the pair of drawings "tb_<icon>_small" and "tb_<icon>_large".
ButtonPictures composeButtonPictures(const QString& word, const QString& icon);

}  // namespace vm
