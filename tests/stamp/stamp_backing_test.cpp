#include "stamp/stamp_picture.h"
#include "tests/stamp/plain_stamping.h"
#include "tests/stamp/stamp_picture_fixture.h"

#include "picture/picture_loader.h"
#include "stamp/stamp_painter.h"
#include "stamp/stamped_canvas.h"
#include "tests/support/file_fixture.h"
#include "tests/support/temp_pictures.h"

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace vm {
namespace {

// The contrast ratio of two colours as the web's accessibility guidelines define it: 1 for the
// same colour, 21 for black on white; text reads well from 4.5 on.
double contrastRatio(QRgb a, QRgb b) {
    const auto luminance = [](QRgb c) {
        const auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

int difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

const QSize kPicture(640, 120);
const QPoint kPlace(30, 30);

StampRecipe recipeIn(QColor colour, StampBacking backing) {
    StampRecipe recipe;
    recipe.font.font.setPixelSize(48);
    recipe.font.color = colour;
    recipe.inscription = QStringLiteral("Rome");
    recipe.look.backing = backing;
    recipe.place = {kPlace.x(), kPlace.y(), std::nullopt, std::nullopt};
    return recipe;
}

// How much of each pixel the letters cover, 0 to 255: the line drawn alone, black on white, as
// a stamp with a backing draws its letters.
QImage letterCover(const StampRecipe& recipe) {
    QImage image(kPicture, QImage::Format_RGB32);
    image.fill(Qt::white);
    StampFont black = recipe.font;
    black.color = Qt::black;
    QPainter painter(&image);
    layStamp(painter, kPlace, drawStampLayer(test::lineOf(recipe), black, StampBacking::None));
    return image;
}

// On a picture of the letters' own colour, a backing alone makes them read: its colour
// surrounds them (the outline and the box on every side, the shadow below and to the right),
// the letters keep their colour over it, and the two stand apart by a contrast that reads.
TEST(StampBackingTest, EachBackingMakesTheLettersReadOnTheirOwnColour) {
    const QColor colours[] = {Qt::white,           Qt::black,         QColor(255, 0, 0),
                              QColor(255, 220, 0), QColor(0, 0, 255), QColor(125, 125, 125),
                              QColor(0, 128, 0)};
    const StampBacking backings[] = {StampBacking::Outline, StampBacking::Shadow, StampBacking::Box};
    for (const QColor& colour : colours) {
        for (const StampBacking backing : backings) {
            SCOPED_TRACE(testing::Message()
                         << colour.name().toStdString() << ", backing " << static_cast<int>(backing));
            const StampRecipe recipe = recipeIn(colour, backing);
            const QImage stamped = test::stampedPlainImage(kPicture, colour.rgb(), recipe);
            const QImage cover = letterCover(recipe);
            const auto solid = [&](int x, int y) {
                return QRect(QPoint(), kPicture).contains(x, y) && qGray(cover.pixel(x, y)) < 64;
            };
            const auto touched = [&](int x, int y) { return qGray(cover.pixel(x, y)) < 250; };

            // Beside the letters: their next pixels all round for the outline and the box, the
            // pixels where the letters fall shifted for the shadow.
            std::vector<QPoint> offsets;
            if (backing == StampBacking::Shadow) {
                const int width = backingWidth(fontForPicture(recipe.font, recipe.look, kPicture).font);
                offsets = {{width, width}};
            } else {
                offsets = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
            }
            QRgb backingSeen = colour.rgb();  // the pixel beside the letters that stands out most
            int beside = 0;
            int backingColoured = 0;
            QRect besideBox;
            int letters = 0;
            int lettersKept = 0;
            for (int y = 0; y < kPicture.height(); ++y) {
                for (int x = 0; x < kPicture.width(); ++x) {
                    if (touched(x, y)) {
                        // Wholly inside a letter.
                        if (qGray(cover.pixel(x, y)) >= 8) continue;
                        ++letters;
                        if (difference(stamped.pixel(x, y), colour.rgb()) <= 16) ++lettersKept;
                        continue;
                    }
                    const bool isBeside = std::any_of(offsets.begin(), offsets.end(),
                                                      [&](QPoint o) { return solid(x - o.x(), y - o.y()); });
                    if (!isBeside) continue;
                    ++beside;
                    besideBox |= QRect(x, y, 1, 1);
                    const int apart = difference(stamped.pixel(x, y), colour.rgb());
                    if (apart > 96) ++backingColoured;
                    if (apart > difference(backingSeen, colour.rgb())) backingSeen = stamped.pixel(x, y);
                }
            }
            ASSERT_GT(letters, 100);
            EXPECT_GT(lettersKept, letters * 95 / 100) << "the letters keep their colour";
            ASSERT_GT(beside, 100);
            EXPECT_GT(backingColoured, beside * 9 / 10) << "the backing lies beside the letters";
            EXPECT_GE(contrastRatio(colour.rgb(), backingSeen), 4.5);
            const QRect letterBox = [&] {
                QRect box;
                for (int y = 0; y < kPicture.height(); ++y)
                    for (int x = 0; x < kPicture.width(); ++x)
                        if (solid(x, y)) box |= QRect(x, y, 1, 1);
                return box;
            }();
            EXPECT_GT(besideBox.right(), letterBox.right());
            EXPECT_GT(besideBox.bottom(), letterBox.bottom());
            if (backing != StampBacking::Shadow) {
                EXPECT_LT(besideBox.left(), letterBox.left());
                EXPECT_LT(besideBox.top(), letterBox.top());
            }
        }
    }
}

// The backing's colour is black or white, whichever stands out more: never less than the
// contrast that reads, also for colours in between.
TEST(StampBackingTest, BackingColourIsTheOneThatStandsOutMore) {
    for (int grey = 0; grey < 256; grey += 5) {
        for (const QColor& colour : {QColor(grey, grey, grey), QColor(grey, 0, 0), QColor(0, grey, 0),
                                     QColor(0, 0, grey), QColor(255, grey, 0)}) {
            const QColor backing = backingColor(colour);
            ASSERT_TRUE(backing == Qt::black || backing == Qt::white);
            const QColor other = backing == Qt::black ? Qt::white : Qt::black;
            EXPECT_GE(contrastRatio(colour.rgb(), backing.rgb()), contrastRatio(colour.rgb(), other.rgb()))
                << colour.name().toStdString();
            EXPECT_GE(contrastRatio(colour.rgb(), backing.rgb()), 4.5) << colour.name().toStdString();
        }
    }
}

// The outline and the shadow grow with the letters.
TEST(StampBackingTest, OutlineAndShadowFollowTheLettersHeight) {
    QFont small = StampFont::standard().font;
    small.setPixelSize(24);
    QFont large = small;
    large.setPixelSize(240);
    EXPECT_GE(backingWidth(small), 1);
    EXPECT_NEAR(backingWidth(large), 10.0 * backingWidth(small), 10.0);
    for (const StampBacking backing : {StampBacking::Outline, StampBacking::Shadow, StampBacking::Box})
        EXPECT_GT(backingReach(large, backing).right(), backingReach(small, backing).right());
}

// The rows the stamp is drawn on hold every pixel it touches, whatever its backing, with
// glyphs that reach past the text cell above and below and an italic face: drawn on the whole
// picture instead, the stamp changes nothing outside them.
TEST(StampBackingTest, TheStampsRowsHoldAllItDraws) {
    const QSize size(900, 400);
    for (const bool italic : {false, true}) {
        for (const StampBacking backing :
             {StampBacking::None, StampBacking::Outline, StampBacking::Shadow, StampBacking::Box}) {
            SCOPED_TRACE(testing::Message() << "backing " << static_cast<int>(backing) << ", italic " << italic);
            StampRecipe recipe = recipeIn(Qt::black, backing);
            recipe.font.font.setItalic(italic);
            recipe.font.font.setPixelSize(60);
            recipe.inscription = QStringLiteral("ÅÉÎ Ёжик ǅjgqy ʘ");
            recipe.place = {40, 150, std::nullopt, std::nullopt};
            const QImage strips = test::stampedPlainImage(size, qRgb(255, 255, 255), recipe);
            const StampLayout layout = layOutStamp(recipe, test::lineOf(recipe), size);
            QImage whole(size, QImage::Format_RGB32);
            whole.fill(Qt::white);
            QPainter painter(&whole);
            drawStampText(painter, layout.place, test::lineOf(recipe), layout.font, recipe.look);
            painter.end();
            EXPECT_EQ(strips, whole);
            // Drawn through a layer, both went through the same one: what it holds must not
            // reach its edges, where more would have been cut off.
            if (!drawnAsLayer(recipe.look)) continue;
            const StampLayer layer = drawStampLayer(test::lineOf(recipe), layout.font, backing);
            const QSize reach = stampReach(test::lineOf(recipe), layout.font.font, backing).size();
            int inkAtEdges = 0;
            for (int x = 0; x < reach.width(); ++x)
                inkAtEdges +=
                    (qAlpha(layer.image.pixel(x, 0)) != 0) + (qAlpha(layer.image.pixel(x, reach.height() - 1)) != 0);
            for (int y = 0; y < reach.height(); ++y)
                inkAtEdges +=
                    (qAlpha(layer.image.pixel(0, y)) != 0) + (qAlpha(layer.image.pixel(reach.width() - 1, y)) != 0);
            EXPECT_EQ(inkAtEdges, 0);
        }
    }
}

// A stamp drawn through a layer is laid over each band of rows as the encoder comes to it, in
// whatever order the rows are asked for: every row is the picture's own with the stamp over it,
// as the window draws it on the whole picture.
TEST(StampBackingTest, ALayeredStampIsLaidOverEveryRowItCovers) {
    const QSize size(700, 300);
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + 3 * y) % 256));
    const QString text = QStringLiteral("05.03.2007 Ёлка");
    StampFont font = StampFont::standard();
    font.font.setPixelSize(90);
    font.color = QColor(250, 200, 20);
    const QPoint place(25, 170);
    const struct {
        const char* what;
        StampLook look;
        bool bottomUp;
    } cases[] = {
        {"height following the picture, top down", {5, StampBacking::None}, false},
        {"outline, bottom up", {0, StampBacking::Outline}, true},
        {"shadow, top down", {0, StampBacking::Shadow}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(drawnAsLayer(c.look));
        QImage expected = picture.copy();
        QPainter painter(&expected);
        drawStampText(painter, place, text, font, c.look);
        painter.end();

        StampedCanvas canvas(
            size, [&](int y) { return picture.constScanLine(y); }, text, font, place, c.look);
        const CanvasRows rows = canvas.rows();
        QImage stamped(size, QImage::Format_RGB32);
        for (int i = 0; i < size.height(); ++i) {
            const int y = c.bottomUp ? size.height() - 1 - i : i;
            std::memcpy(stamped.scanLine(y), rows.row(y), static_cast<size_t>(size.width()) * 4);
        }
        EXPECT_EQ(stamped, expected);
        EXPECT_NE(stamped, picture);
    }
}

// The window and the encoder draw outlined stamps at the same time, sharing the letters' rings:
// each draws what it would alone, whichever asks for a ring first.
TEST(StampBackingTest, OutlinesDrawnOnTwoThreadsAtOnceAreTheOnesDrawnAlone) {
    const auto stampIn = [](QColor colour, int pixelSize) {
        StampFont font = StampFont::standard();
        font.font.setPixelSize(pixelSize);
        font.color = colour;
        QImage image(700, 3 * pixelSize, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        drawStampText(painter, QPoint(10, pixelSize), QStringLiteral("05.03.2007 09:05:08 Ёлка"), font,
                      StampLook{0, StampBacking::Outline});
        return image;
    };
    const QImage whiteAlone = stampIn(Qt::white, 41);
    const QImage blackAlone = stampIn(Qt::black, 43);
    std::atomic<int> differing = 0;
    const auto drawMany = [&](QColor colour, int pixelSize, const QImage& alone) {
        for (int i = 0; i < 20; ++i)
            if (stampIn(colour, pixelSize) != alone) ++differing;
    };
    std::thread other(drawMany, QColor(Qt::white), 41, std::cref(whiteAlone));
    drawMany(Qt::black, 43, blackAlone);
    other.join();
    EXPECT_EQ(differing, 0);
}

// What the program writes with the options on is what the stamp laid on the picture in memory
// shows, row for row.
TEST_F(StampPictureTest, WrittenPictureHoldsTheStampAsLaid) {
    test::writePicture(picture_, 640, 480, Qt::white);
    test::setFileTime(picture_, QDateTime(QDate(2007, 3, 5), QTime(9, 5, 8)));
    recipe_.font.color = Qt::white;
    recipe_.inscription.clear();
    recipe_.look = {6, StampBacking::Outline};
    recipe_.place.roomFractions = QPointF(1, 1);
    const QImage laid = test::stampedPlainImage({640, 480}, qRgb(255, 255, 255), recipe_);
    for (const OutputKind kind : {OutputKind::Bmp, OutputKind::Jpeg}) {
        const StampedPicture stamped = stampPicture(picture_, recipe_, path(QStringLiteral("out")), kind);
        EXPECT_EQ(stamped.place, layOutStamp(recipe_, stamped.text, {640, 480}).place);
        const QImage written =
            loadPicture(path(kind == OutputKind::Bmp ? QStringLiteral("out.bmp") : QStringLiteral("out.jpg"))).pixels();
        if (kind == OutputKind::Bmp) {
            EXPECT_EQ(written, laid);
        } else {
            // A JPEG holds the same within its loss.
            long long total = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) total += difference(written.pixel(x, y), laid.pixel(x, y));
            EXPECT_LT(total / (640LL * 480), 4);
        }
    }
}

// With every option off the letters alone are drawn, glyph for glyph as a painter draws the
// line at its ascent, and a place kept in fractions of the room counts for nothing.
TEST_F(StampPictureTest, WithEveryOptionOffOnlyTheLettersAreDrawn) {
    recipe_.font.font.setPixelSize(22);
    recipe_.inscription = QStringLiteral("Rome");
    QImage expected = loadPicture(picture_).pixels();
    const StampedPicture plain = stampPicture(picture_, recipe_, path(QStringLiteral("plain")), OutputKind::Bmp);
    QPainter painter(&expected);
    painter.setFont(recipe_.font.font);
    painter.setPen(recipe_.font.color);
    painter.drawText(QPointF(50, 30 + QFontMetrics(recipe_.font.font).ascent()), plain.text);
    painter.end();
    EXPECT_EQ(loadPicture(path(QStringLiteral("plain.bmp"))).pixels(), expected);

    recipe_.place.roomFractions = QPointF(1, 1);
    for (const OutputKind kind : {OutputKind::Bmp, OutputKind::Jpeg}) {
        const QString ext = kind == OutputKind::Bmp ? QStringLiteral(".bmp") : QStringLiteral(".jpg");
        StampRecipe without = recipe_;
        without.place.roomFractions.reset();
        stampPicture(picture_, recipe_, path(QStringLiteral("with")), kind);
        stampPicture(picture_, without, path(QStringLiteral("without")), kind);
        EXPECT_EQ(test::readBytes(path(QStringLiteral("with") + ext)),
                  test::readBytes(path(QStringLiteral("without") + ext)));
    }
}

}  // namespace
}  // namespace vm
