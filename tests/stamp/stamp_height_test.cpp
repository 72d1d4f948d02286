#include "tests/stamp/plain_stamping.h"

#include <gtest/gtest.h>
#include <QFontMetrics>

#include <algorithm>

namespace vm {
namespace {

struct Picture {
    const char* name;
    QSize size;
};

// Pictures of a card from two cameras, held either way.
const Picture kPictures[] = {
    {"landscape 0.3 MP", {640, 480}},
    {"portrait 0.3 MP", {480, 640}},
    {"landscape 24 MP", {6000, 4000}},
    {"portrait 24 MP", {4000, 6000}},
};

// A black date in the standard font at its own small size, with the digits' height on.
StampRecipe recipeWith(int percent, QPointF fractions) {
    StampRecipe recipe;
    recipe.font.color = Qt::black;
    recipe.look.heightPercent = percent;
    recipe.place = {35, 40, 0.1, fractions};
    return recipe;
}

double percentOfShorterSide(int percent, QSize picture) {
    return percent / 100.0 * std::min(picture.width(), picture.height());
}

TEST(StampHeightTest, DigitsStandThePercentageOfTheShorterSide) {
    for (const Picture& picture : kPictures) {
        for (const int percent : {1, 5, 10, kMaxStampHeight}) {
            SCOPED_TRACE(testing::Message() << picture.name << ", " << percent << "%");
            const QRect ink = test::darkInk(picture.size, recipeWith(percent, {0.5, 0.5}));
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_NEAR(ink.height(), percentOfShorterSide(percent, picture.size), 2.0);
        }
    }
}

// The face, the style and the colour stay the person's: only the pixel size follows the picture.
TEST(StampHeightTest, OnlyTheSizeOfTheFontChanges) {
    StampFont font = StampFont::standard();
    font.font.setBold(true);
    font.font.setItalic(true);
    font.color = QColor(200, 30, 40);
    const StampFont drawn = fontForPicture(font, {5, StampBacking::None}, {6000, 4000});
    EXPECT_EQ(drawn.font.family(), font.font.family());
    EXPECT_TRUE(drawn.font.bold());
    EXPECT_TRUE(drawn.font.italic());
    EXPECT_EQ(drawn.color, font.color);
    EXPECT_NEAR(digitHeight(drawn.font), 200.0, 2.0);

    EXPECT_EQ(fontForPicture(font, {0, StampBacking::Box}, {6000, 4000}).font, font.font) << "off: the font's size";
}

// A stamp in a corner of one picture stands in that corner of every picture, and wholly on it.
TEST(StampHeightTest, ACornerPlaceStaysInThatCorner) {
    const struct {
        const char* name;
        QPointF fractions;
    } corners[] = {
        {"top left", {0, 0}},
        {"top right", {1, 0}},
        {"bottom left", {0, 1}},
        {"bottom right", {1, 1}},
    };
    for (const Picture& picture : kPictures) {
        for (const int percent : {1, 5, 10}) {
            for (const auto& corner : corners) {
                SCOPED_TRACE(testing::Message() << picture.name << ", " << percent << "%, " << corner.name);
                const StampRecipe recipe = recipeWith(percent, corner.fractions);
                StampLayout layout;
                const QRect ink = test::darkInk(picture.size, recipe, &layout);
                ASSERT_FALSE(ink.isEmpty());
                const QFontMetrics metrics(layout.font.font);
                const QRect line(layout.place,
                                 QSize(metrics.horizontalAdvance(test::lineOf(recipe)), metrics.height()));
                EXPECT_TRUE(QRect(QPoint(), picture.size).contains(line)) << "wholly on the picture";
                // Between the ink and the edges lie only the blank parts of the text cell: the
                // trailing blank, the room above the digits and below the line.
                const int cell = metrics.height();
                const QSize size = picture.size;
                // A pixel more for the smoothed edges of small letters.
                if (corner.fractions.x() == 0)
                    EXPECT_LE(ink.left(), cell / 4 + 1);
                else
                    EXPECT_GE(ink.right(), size.width() - 1 - cell / 2 - 1);
                if (corner.fractions.y() == 0)
                    EXPECT_LE(ink.top(), cell / 3 + 1);
                else
                    EXPECT_GE(ink.bottom(), size.height() - 1 - cell / 3 - 1);
            }
        }
    }
}

// A line wider than the picture starts at its left edge, as a stamp of a fixed size does.
TEST(StampHeightTest, ALineWiderThanThePictureStartsAtItsLeftEdge) {
    const StampRecipe recipe = recipeWith(kMaxStampHeight, {1, 1});
    StampLayout layout;
    const QRect ink = test::darkInk({480, 640}, recipe, &layout);
    const QFontMetrics metrics(layout.font.font);
    ASSERT_GT(metrics.horizontalAdvance(test::lineOf(recipe)), 480);
    EXPECT_EQ(layout.place.x(), 0);
    EXPECT_GT(ink.right(), 479 - metrics.height() / 2) << "cut at the right edge";
    EXPECT_GT(ink.bottom(), 640 - metrics.height() / 3) << "still at the bottom";
}

}  // namespace
}  // namespace vm
