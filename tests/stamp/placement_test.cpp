#include "stamp/placement.h"
#include "tests/support/temp_pictures.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace vm {
namespace {

class PlacementTest : public ::testing::Test {
protected:
    // A preview showing a picture of the given width (the height does not matter here).
    void showPictureOfWidth(int width) {
        const QString path = dir_.filePath(QStringLiteral("w%1.bmp").arg(width));
        test::writePicture(path, width, 4);
        preview_.load(path);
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

}  // namespace
}  // namespace vm
