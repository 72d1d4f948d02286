#include "stamp/placement.h"
#include "tests/support/temp_pictures.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <algorithm>

namespace vm {
namespace {

class PlacementTest : public ::testing::Test {
protected:
    // A preview showing a picture of the given width (the height does not matter here).
    void showPictureOfWidth(int width) { showPicture({width, 4}); }

    void showPicture(QSize size) {
        const QString path = dir_.filePath(QStringLiteral("%1x%2.bmp").arg(size.width()).arg(size.height()));
        test::writePicture(path, size.width(), size.height());
        preview_.load(path);
    }

    // The stamp's extent, its text cell and its backing, on the picture.
    QRect extent() const {
        return QRect(QPoint(label_.labelLeft(), label_.labelTop()), label_.size()).marginsAdded(label_.backingReach());
    }

    QTemporaryDir dir_;
    StampLabel label_;
    Preview preview_;
    StampPlacement placement_{label_, preview_};
};

TEST_F(PlacementTest, DragRecordsRatioAndNewPicturesDeriveLeftFromIt) {
    label_.setText(QStringLiteral("x"));
    showPictureOfWidth(1024);
    placement_.beginDrag(Qt::LeftButton);
    placement_.dragTo(QPoint(100, 77));
    EXPECT_EQ(label_.labelLeft(), 100);
    EXPECT_EQ(label_.labelTop(), 77);
    EXPECT_DOUBLE_EQ(placement_.leftRatio(), 0.09765625);
    placement_.endDrag(QPoint(100, 77));
    EXPECT_FALSE(placement_.isDragging());

    struct Case {
        int width;
        int left;
    } cases[] = {{640, 62}, {1280, 125}};
    for (const Case& c : cases) {
        showPictureOfWidth(c.width);
        placement_.applyLeftRatio();
        EXPECT_EQ(label_.labelLeft(), c.left) << c.width;
        EXPECT_EQ(label_.labelTop(), 77) << "the vertical place is kept";
    }
}

TEST_F(PlacementTest, ApplyLeftRatioRoundsHalfToEvenAndPullsBackAtTheRightEdge) {
    label_.setText(QStringLiteral("05.03.2007 Rome"));
    const int w = label_.width();
    ASSERT_GT(w, 10);
    struct Case {
        int pictureWidth;
        double ratio;
        int left;
    } cases[] = {
        {1000, 102.5 / 1000, 102},  // an exact half goes to the even neighbour
        {1000, 103.5 / 1000, 104},
        {400, 0.99, 400 - w},               // crosses the right edge: pulled back
        {400 + w, 400.0 / (400 + w), 400},  // right edge exactly on the picture's edge: stays
        {w / 2, 0.0, w / 2 - w},            // wider than the picture: starts left of it
        {1000, -0.25, -250},                // no left-edge limit
    };
    for (const Case& c : cases) {
        showPictureOfWidth(c.pictureWidth);
        placement_.setLeftRatio(c.ratio);
        placement_.applyLeftRatio();
        EXPECT_EQ(label_.labelLeft(), c.left) << c.pictureWidth << " " << c.ratio;
    }
}

TEST_F(PlacementTest, SmallPicturesRoundHalvesToEven) {
    label_.setText(QString());
    placement_.setLeftRatio(0.5);
    struct Case {
        int width;
        int left;
    } cases[] = {{5, 2}, {7, 4}};
    for (const Case& c : cases) {
        showPictureOfWidth(c.width);
        placement_.applyLeftRatio();
        EXPECT_EQ(label_.labelLeft(), c.left);
    }
}

TEST_F(PlacementTest, OtherButtonsAndMovesWithoutDragPlaceOnlyOnRelease) {
    showPictureOfWidth(1000);
    placement_.setLeftRatio(0.3);
    placement_.beginDrag(Qt::RightButton);
    EXPECT_FALSE(placement_.isDragging());
    placement_.dragTo(QPoint(500, 500));
    EXPECT_EQ(label_.labelLeft(), 35) << "a move without a left drag does nothing";
    placement_.endDrag(QPoint(600, 20));
    EXPECT_EQ(label_.labelLeft(), 600);
    EXPECT_EQ(label_.labelTop(), 20);
    EXPECT_DOUBLE_EQ(placement_.leftRatio(), 0.3) << "a release leaves the ratio";
}

TEST_F(PlacementTest, DragOutsideThePictureGivesRatiosBeyondZeroToOne) {
    showPictureOfWidth(200);
    placement_.beginDrag(Qt::LeftButton);
    placement_.dragTo(QPoint(-50, 10));
    EXPECT_DOUBLE_EQ(placement_.leftRatio(), -0.25);
    placement_.dragTo(QPoint(300, 10));
    EXPECT_DOUBLE_EQ(placement_.leftRatio(), 1.5);
}

// The place belongs to the picture, so a stamp dragged anywhere on it stands at the same
// fraction of the next picture's width.
TEST_F(PlacementTest, DraggedPlaceIsKeptAsAFractionOfThePicture) {
    label_.setText(QStringLiteral("x"));
    showPictureOfWidth(1000);
    placement_.beginDrag(Qt::LeftButton);
    placement_.dragTo(QPoint(900, 50));
    EXPECT_EQ(label_.labelLeft(), 900);
    EXPECT_EQ(label_.labelTop(), 50);
    EXPECT_DOUBLE_EQ(placement_.leftRatio(), 0.9);
    placement_.endDrag(QPoint(900, 50));

    placement_.applyLeftRatio();
    EXPECT_EQ(label_.labelLeft(), 900) << "the same picture keeps the stamp where it was put";
    showPictureOfWidth(2000);
    placement_.applyLeftRatio();
    EXPECT_EQ(label_.labelLeft(), 1800) << "a wider picture";
}

TEST_F(PlacementTest, TheRatioCanBeTakenFromWhereTheLabelStands) {
    showPictureOfWidth(800);
    label_.setLabelLeft(200);
    placement_.takeLeftRatioFromLabel();
    EXPECT_DOUBLE_EQ(placement_.leftRatio(), 0.25);
}

// While its size follows the picture the stamp goes where it is dragged only as far as the
// picture allows, and its place is the fractions of the room that leaves it.
TEST_F(PlacementTest, WhileTheSizeFollowsThePictureTheDragStaysWithinIt) {
    label_.setText(QStringLiteral("05.03.2007 "));
    showPicture({320, 240});
    placement_.setLook({5, StampBacking::Outline});
    const QRect picture(0, 0, 320, 240);
    struct Case {
        QPoint to;
        QPointF fractions;
        QPoint corner;  // of the extent: -1 for flush with the right or bottom edge
    } cases[] = {
        {{1000, 1000}, {1, 1}, {-1, -1}},
        {{-50, -50}, {0, 0}, {0, 0}},
        {{-50, 1000}, {0, 1}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x() << "," << c.to.y());
        placement_.beginDrag(Qt::LeftButton);
        placement_.dragTo(QPoint(100, 100));
        placement_.dragTo(c.to);
        EXPECT_EQ(placement_.roomFractions(), c.fractions);
        const QRect at = extent();
        EXPECT_TRUE(picture.contains(at));
        EXPECT_EQ(c.corner.x() < 0 ? at.right() : at.left(), c.corner.x() < 0 ? 319 : 0);
        EXPECT_EQ(c.corner.y() < 0 ? at.bottom() : at.top(), c.corner.y() < 0 ? 239 : 0);
        placement_.endDrag(c.to);
        EXPECT_EQ(extent(), at) << "put down where it was held";
    }

    placement_.beginDrag(Qt::LeftButton);
    placement_.dragTo(QPoint(100, 50));
    EXPECT_EQ(QPoint(label_.labelLeft(), label_.labelTop()), QPoint(100, 50)) << "within the room it goes where held";
    EXPECT_GT(placement_.roomFractions().x(), 0.0);
    EXPECT_LT(placement_.roomFractions().x(), 1.0);
}

// Whatever changes under a stamp that follows the picture, the picture, the text or the font,
// it stays at its fractions: flush in its corner, its digits the picture's percentage.
TEST_F(PlacementTest, AStampFollowingThePictureStaysAtItsFractions) {
    label_.setText(QStringLiteral("05.03.2007 "));
    showPicture({320, 240});
    placement_.setLook({5, StampBacking::Box});
    placement_.setRoomFractions({1, 1});
    const auto expectInTheCorner = [&](QSize picture) {
        EXPECT_EQ(extent().bottomRight(), QPoint(picture.width() - 1, picture.height() - 1));
        EXPECT_NEAR(digitHeight(label_.drawnFont().font), 0.05 * std::min(picture.width(), picture.height()), 1.5);
    };
    expectInTheCorner({320, 240});

    showPicture({900, 1200});
    expectInTheCorner({900, 1200});
    label_.setText(QStringLiteral("05.03.2007 9:05:08 Rome"));
    expectInTheCorner({900, 1200});
    StampFont bold = label_.font();
    bold.font.setBold(true);
    label_.setFont(bold);
    expectInTheCorner({900, 1200});
    EXPECT_EQ(placement_.placeForEachPicture().roomFractions, QPointF(1, 1));

    placement_.setLook({0, StampBacking::Box});
    EXPECT_FALSE(placement_.placeForEachPicture().roomFractions) << "off, the place is the old one";
    EXPECT_EQ(label_.drawnFont().font, label_.font().font);
}

// Turning the size on keeps the stamp where it stands, as near as the picture allows.
TEST_F(PlacementTest, TurningTheSizeOnKeepsThePlaceWhereTheStampStands) {
    label_.setText(QStringLiteral("05.03.2007 "));
    showPicture({400, 300});
    label_.setLabelPlace({390, 290});
    placement_.setLook({4, StampBacking::None});
    EXPECT_EQ(placement_.roomFractions(), QPointF(1, 1));
    EXPECT_EQ(extent().bottomRight(), QPoint(399, 299));

    placement_.setLook({0, StampBacking::None});
    label_.setLabelPlace({0, 0});
    placement_.setLook({8, StampBacking::Shadow});
    EXPECT_EQ(placement_.roomFractions(), QPointF(0, 0));
    EXPECT_EQ(extent().topLeft(), QPoint(0, 0));
}

TEST(StampPlaceTest, RoomFractionsPlaceTheExtentWithinThePicture) {
    const QSize picture(1000, 500);
    const QSize cell(200, 50);
    const QMargins reach(4, 3, 5, 6);
    struct Case {
        QPointF fractions;
        QPoint corner;
    } cases[] = {
        {{0, 0}, {4, 3}},
        {{1, 1}, {1000 - 200 - 5, 500 - 50 - 6}},
        {{0.5, 0.5}, {4 + 396, 3 + 220}},  // 791 and 441 across and down, rounded half to even
        {{-3, 7}, {4, 444}},               // held within the room
    };
    for (const Case& c : cases) {
        StampPlace place{10, 20, 0.5, c.fractions};
        EXPECT_EQ(place.on(picture, cell, reach), c.corner) << c.fractions.x() << "," << c.fractions.y();
        const QPointF back = roomFractionsAt(c.corner, picture, cell, reach);
        EXPECT_EQ(StampPlace({0, 0, std::nullopt, back}).on(picture, cell, reach), c.corner);
    }
    EXPECT_EQ(StampPlace({0, 0, std::nullopt, QPointF(1, 1)}).on({150, 40}, cell, reach), QPoint(4, 3))
        << "larger than the picture: from its top-left corner";
}

}  // namespace
}  // namespace vm
