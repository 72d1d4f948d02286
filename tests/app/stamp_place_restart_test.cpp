/*
 * Drags the stamp into the corner of the picture shown in a window and checks that stamping puts
 * it into the same corner of pictures of other sizes, before and after a restart. The place is
 * kept as fractions of the room the stamp leaves free, not as pixels, which is what lets it carry
 * over from 320 x 240 to 6000 x 4000. The second window knows it only from settings.ini, so the
 * session must be saved before that window starts. Both windows go through the same corner check.
 */
#include "app/session_io.h"
#include "stamp/regional_format.h"
#include "tests/stamp/plain_stamping.h"
#include "tests/support/file_fixture.h"
#include "tests/support/temp_pictures.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/preview_area.h"

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

namespace vm {
namespace {

// Pictures of a card from two cameras, held either way.
const QSize kPictures[] = {{640, 480}, {480, 640}, {6000, 4000}, {4000, 6000}};

// The stamp of a batch from this window stands in the bottom-right corner of every picture,
// wholly on it, whatever the height of its digits.
void expectInTheBottomRightCorner(MainWindow& window) {
    Workspace& ws = window.workspace();
    for (const QSize picture : kPictures) {
        for (const int percent : {3, 10}) {
            SCOPED_TRACE(testing::Message() << picture.width() << "x" << picture.height() << ", " << percent << "%");
            ws.session.stampHeight = percent;
            StampRecipe recipe =
                recipeFromSession(ws.session, ws.regionalFormat, ws.label.font(), ws.placement.placeForEachPicture());
            // The measurement looks for dark pixels, so the stamp is made black whatever colour
            // the session has.
            recipe.font.color = Qt::black;
            StampLayout layout;
            const QRect ink = test::darkInk(picture, recipe, &layout);
            ASSERT_FALSE(ink.isEmpty());
            const QFontMetrics metrics(layout.font.font);
            // The box of the whole text line is larger than its ink, so testing the box also
            // catches a line whose blank margin runs off the picture.
            const QRect line(layout.place, QSize(metrics.horizontalAdvance(test::lineOf(recipe)), metrics.height()));
            EXPECT_TRUE(QRect(QPoint(), picture).contains(line)) << "wholly on the picture";
            const int cell = metrics.height();
            EXPECT_GE(ink.right(), picture.width() - 1 - cell / 2 - 1);
            EXPECT_GE(ink.bottom(), picture.height() - 1 - cell / 3 - 1);
        }
    }
    // Back to the height from settings.ini; the test saves this session next and expects
    // StampHeight=5 in the file.
    ws.session.stampHeight = 5;
}

class StampPlaceRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        picture_ = dir_.filePath(QStringLiteral("photo.jpg"));
        test::writePicture(picture_, 320, 240);
        test::setFileTime(picture_, QDateTime(QDate(2007, 3, 5), QTime(9, 5, 8)));
        // StampHeight is given but no place, so the first window starts with the stamp at the top
        // left.
        test::writeBytes(
            dir_.filePath(QStringLiteral("settings.ini")),
            "[Settings]\r\nLevel=80\r\nDate=1\r\nImage=" + picture_.toUtf8() + "\r\n\r\n[Extra]\r\nStampHeight=5\r\n");
    }

    std::unique_ptr<MainWindow> start() {
        auto window = test::mainWindowWithDialogs(std::make_unique<test::ScriptedDialogs>(), [&](MainWindow& w) {
            w.workspace().regionalFormat = RegionalFormat{};
            restoreSession(w, dir_.path());
        });
        window->show();
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    QTemporaryDir dir_;
    QString picture_;
};

// Dragged into the corner of the picture in the window, the stamp stands in that corner of
// every picture, landscape or portrait, small or large; so it does after a restart, its place
// restored from settings.ini.
TEST_F(StampPlaceRestartTest, ACornerDraggedInTheWindowStaysOnEveryPictureAndAfterARestart) {
    {
        auto first = start();
        Workspace& ws = first->workspace();
        ASSERT_EQ(ws.label.look().heightPercent, 5);
        EXPECT_EQ(QPoint(ws.label.labelLeft(), ws.label.labelTop()), QPoint(0, 0)) << "no place stored: top left";
        PictureView* view = first->previewArea()->picture();
        // The drag ends on the last pixel of the 320 x 240 picture, (319, 239).
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(view, QPoint(260, 200));
        QTest::mouseMove(view, QPoint(319, 239));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(319, 239));
        // The fraction 1 both ways means that the free room lies wholly to the left of the stamp
        // and above it.
        EXPECT_EQ(ws.placement.roomFractions(), QPointF(1, 1));
        expectInTheBottomRightCorner(*first);
        saveSession(*first);
    }
    const QByteArray settings = test::readBytes(dir_.filePath(QStringLiteral("settings.ini")));
    // Fractions are stored in ten-thousandths, so 1 is written as 10000.
    for (const char* entry : {"\r\nStampHeight=5\r\n", "\r\nStampAcross=10000\r\n", "\r\nStampDown=10000\r\n"})
        EXPECT_TRUE(settings.contains(entry)) << entry;

    auto second = start();
    Workspace& ws = second->workspace();
    EXPECT_EQ(ws.placement.roomFractions(), QPointF(1, 1));
    // The backing reaches beyond the text, so its margins are added before the corner is compared.
    // bottomRight() is the last pixel inside the rectangle, hence 319 and 239.
    const QRect shown =
        QRect(QPoint(ws.label.labelLeft(), ws.label.labelTop()), ws.label.size()).marginsAdded(ws.label.backingReach());
    EXPECT_EQ(shown.bottomRight(), QPoint(319, 239)) << "the window shows it in the corner too";
    expectInTheBottomRightCorner(*second);
}

}  // namespace
}  // namespace vm
