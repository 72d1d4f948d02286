/*
 * Checks how the bar between the list and the preview is dragged, by sending mouse and key events
 * in a window that is really shown. During a drag only a hatched line moves; the list gets its new
 * width on release, and Esc abandons the drag. The drag helpers take offsets from the pressed
 * point, so the expected width is the one at the press plus dx, before the limits apply.
 */
#include "ui/list_splitter.h"

#include <gtest/gtest.h>
#include <QTest>

namespace vm::test {
namespace {

// A main area 600 pixels wide with the list at its initial 305.
class ListSplitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        list_ = new QWidget;
        preview_ = new QWidget;
        splitter_ = new ListSplitter(list_, preview_, 305, &host_);
        host_.resize(600, 300);
        splitter_->setGeometry(0, 0, 600, 300);
        host_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host_));
    }

    QWidget* bar() const { return splitter_->bar(); }

    // x 2 is the middle of the 5-pixel bar. Positions are local to the bar, which stays put until
    // the release, so dx is always counted from the press.
    void press() { QTest::mousePress(bar(), Qt::LeftButton, {}, QPoint(2, 100)); }
    void moveBy(int dx) { QTest::mouseMove(bar(), QPoint(2 + dx, 100)); }
    void releaseAt(int dx) { QTest::mouseRelease(bar(), Qt::LeftButton, {}, QPoint(2 + dx, 100)); }
    void drag(int dx) {
        press();
        moveBy(dx);
        releaseAt(dx);
    }

    // Whether the hatched line is drawn at x: a black pixel with a non-black neighbour.
    bool hatchedLineAt(int x) const {
        const QImage image = splitter_->grab().toImage();
        // Two neighbouring rows are compared because a solid black or a plain area would give the
        // same answer for both.
        const QColor a = image.pixelColor(x + 2, 50);
        const QColor b = image.pixelColor(x + 2, 51);
        return (a == Qt::black) != (b == Qt::black);
    }

    QWidget host_;
    QWidget* list_ = nullptr;
    QWidget* preview_ = nullptr;
    ListSplitter* splitter_ = nullptr;
};

TEST_F(ListSplitterTest, LineFollowsTheDragAndTheListTakesItsWidthOnRelease) {
    press();
    moveBy(-100);
    EXPECT_TRUE(hatchedLineAt(205));
    EXPECT_EQ(splitter_->listWidth(), 305);
    EXPECT_EQ(list_->width(), 305);
    // Counted from the press, not from the last move: 305 - 80 = 225.
    moveBy(-80);
    EXPECT_TRUE(hatchedLineAt(225));
    releaseAt(-80);
    EXPECT_FALSE(hatchedLineAt(225));
    EXPECT_EQ(splitter_->listWidth(), 225);
    EXPECT_EQ(list_->width(), 225);
    EXPECT_EQ(bar()->x(), 225);
    // The preview starts after the bar, at 225 + 5 = 230, and takes the remaining 600 - 230 = 370.
    EXPECT_EQ(preview_->geometry(), QRect(230, 0, 370, 300));
}

// From 305, a drag by 260 reaches 565, the most allowed; by -274 it gives 31, still open; by -275
// it gives 30, which collapses the list to 0.
TEST_F(ListSplitterTest, WidthIsKeptBetween30AndTheAreaLess35And30Collapses) {
    struct Case {
        int dx;
        int width;
    };
    // 600 - 35 = 565 leaves the preview 30 beside the 5-pixel bar.
    for (Case c : {Case{1000, 565}, Case{260, 565}, Case{259, 564}, Case{-274, 31}, Case{-275, 0}, Case{-1000, 0}}) {
        // A new splitter for each case, so that every drag starts from 305.
        splitter_->setParent(nullptr);
        delete splitter_;
        list_ = new QWidget;
        preview_ = new QWidget;
        splitter_ = new ListSplitter(list_, preview_, 305, &host_);
        splitter_->setGeometry(0, 0, 600, 300);
        // A child made after its parent was shown stays hidden until it is shown itself.
        splitter_->show();
        drag(c.dx);
        EXPECT_EQ(splitter_->listWidth(), c.width) << "dragged by " << c.dx;
        EXPECT_EQ(preview_->width(), 600 - c.width - 5) << "dragged by " << c.dx;
    }
}

TEST_F(ListSplitterTest, CollapsedListComesBackOnADragToTheRight) {
    drag(-1000);
    ASSERT_EQ(splitter_->listWidth(), 0);
    EXPECT_FALSE(list_->isVisible());
    EXPECT_EQ(bar()->x(), 0);
    drag(20);  // still no wider than 30: stays collapsed
    EXPECT_EQ(splitter_->listWidth(), 0);
    // Starts from 0 again, since the short drag left the list collapsed: 0 + 120 = 120.
    drag(120);
    EXPECT_EQ(splitter_->listWidth(), 120);
    EXPECT_TRUE(list_->isVisible());
    EXPECT_EQ(list_->width(), 120);
}

TEST_F(ListSplitterTest, EscEndsTheDragWithoutAChange) {
    press();
    moveBy(-150);
    // Without a drag under way, the checks after Esc would prove nothing.
    ASSERT_TRUE(splitter_->isDragging());
    // The key reaches the drag wherever the keyboard focus is.
    QTest::keyClick(host_.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(splitter_->isDragging());
    EXPECT_FALSE(hatchedLineAt(155));
    // The button comes up after the drag has ended and must not apply 305 - 150 = 155.
    releaseAt(-150);
    EXPECT_EQ(splitter_->listWidth(), 305);
    EXPECT_EQ(list_->width(), 305);
}

}  // namespace
}  // namespace vm::test
