#pragma once

#include "stamp/stamp_recipe.h"
#include "stamp/stamped_canvas.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QTime>

#include <functional>
#include <vector>

namespace vm::test {

// The line of a picture taken on 5 March 2007 with the recipe's date format and inscription.
inline QString lineOf(const StampRecipe& recipe) {
    return stampLine(recipe, QDateTime(QDate(2007, 3, 5), QTime(9, 5, 8)));
}

// Stamps a plain picture of one colour held as a single row, which stands for every row the
// stamp leaves alone: a picture of 24 megapixels costs no more than its stamp's rows. visit
// gets each row the stamp was drawn on. Returns where and how large the stamp was laid.
inline StampLayout stampPlainPicture(QSize size, QRgb colour, const StampRecipe& recipe,
                                     const std::function<void(int y, const QRgb* row)>& visit) {
    const QString text = lineOf(recipe);
    StampLayout layout = layOutStamp(recipe, text, size);
    const std::vector<QRgb> plain(static_cast<size_t>(size.width()), colour);
    const auto* plainRow = reinterpret_cast<const unsigned char*>(plain.data());
    StampedCanvas canvas(
        size, [&](int) { return plainRow; }, text, layout.font, layout.place, recipe.look);
    const CanvasRows rows = canvas.rows();
    for (int y = 0; y < size.height(); ++y) {
        const unsigned char* row = rows.row(y);
        if (row != plainRow) visit(y, reinterpret_cast<const QRgb*>(row));
    }
    return layout;
}

// The box around every pixel darker than mid grey, which on a white picture is the ink of a
// black stamp.
inline QRect darkInk(QSize size, const StampRecipe& recipe, StampLayout* layout = nullptr) {
    QRect ink;
    const StampLayout laid = stampPlainPicture(size, qRgb(255, 255, 255), recipe, [&](int y, const QRgb* row) {
        int left = -1;
        int right = -1;
        for (int x = 0; x < size.width(); ++x) {
            if (qGray(row[x]) >= 128) continue;
            if (left < 0) left = x;
            right = x;
        }
        if (left >= 0) ink |= QRect(left, y, right - left + 1, 1);
    });
    if (layout) *layout = laid;
    return ink;
}

// The whole stamped picture, for small ones.
inline QImage stampedPlainImage(QSize size, QRgb colour, const StampRecipe& recipe) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    stampPlainPicture(size, colour, recipe, [&](int y, const QRgb* row) {
        std::copy(row, row + size.width(), reinterpret_cast<QRgb*>(image.scanLine(y)));
    });
    return image;
}

}  // namespace vm::test
