#include "ui/toolbar.h"
#include "tests/ui/window_fixture.h"
#include "ui/format_dialog.h"
#include "ui/picture_list_view.h"

#include <QCursor>
#include <QPushButton>
#include <cmath>

namespace vm::test {
namespace {

class ToolbarTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        strip_ = window_->findChild<ToolbarStrip*>();
        ASSERT_NE(strip_, nullptr);
    }

    PictureButton* button(const QString& word) const {
        for (PictureButton* b : strip_->findChildren<PictureButton*>())
            if (b->text() == word) return b;
        ADD_FAILURE() << "no button " << word.toStdString();
        return nullptr;
    }

    // The button's 64 x 64 square as the strip shows it now.
    QImage shown(PictureButton* b) const {
        return strip_->grab(b->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    static int grey(const QImage& image, int x, int y) {
        const QColor c = image.pixelColor(x, y);
        EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << "not grey at " << x << "," << y;
        return c.red();
    }

    // The box holding every pixel of the picture that is not the background behind it.
    static QRect drawnBox(const QImage& picture, const QImage& background) {
        QRect box;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != background.pixel(x, y)) box |= QRect(x, y, 1, 1);
        return box;
    }

    QImage background() const {
        // Right of the last button the strip shows nothing but its background.
        return strip_->grab(QRect(strip_->width() - 64, 0, 64, 64)).toImage().convertToFormat(QImage::Format_RGB32);
    }

    ToolbarStrip* strip_ = nullptr;
};

TEST_F(ToolbarTest, BackgroundFallsFromWhiteToGreyOver62RowsThenTwoDarkRows) {
    const QImage image = strip_->grab().toImage();
    ASSERT_EQ(image.height(), 64);
    for (int x : {strip_->width() / 2 + 100, strip_->width() - 1}) {
        for (int y = 0; y < 62; ++y) {
            const double exact = 255.0 - 127.0 * y / 61.0;
            ASSERT_LE(std::abs(grey(image, x, y) - exact), 0.5) << "row " << y;
        }
        EXPECT_EQ(grey(image, x, 62), 77);
        EXPECT_EQ(grey(image, x, 63), 77);
    }
}

TEST_F(ToolbarTest, NormalPictureHasTheSmallIconAboveTheWordAndHotOneTheLargeIconOverIt) {
    PictureButton* add = button(QStringLiteral("Добавить"));
    const QImage back = background();
    const QImage normal = shown(add);
    // Small icon (24 x 24 from row 6) in the upper half, centred; the word below, from row 36.
    const QRect normalBox = drawnBox(normal, back);
    EXPECT_GE(normalBox.top(), 6);
    EXPECT_LE(normalBox.bottom(), 49);
    const QRect iconPart = drawnBox(normal.copy(0, 0, 64, 32), back.copy(0, 0, 64, 32));
    EXPECT_EQ(iconPart, QRect(20, 6, 24, 24).intersected(iconPart));
    EXPECT_LE(iconPart.bottom(), 29);
    const QRect wordPart = drawnBox(normal.copy(0, 32, 64, 32), back.copy(0, 32, 64, 32)).translated(0, 32);
    EXPECT_GE(wordPart.top(), 36);
    EXPECT_LT(wordPart.left(), 20);  // the word is wider than the small icon

    QTest::mouseMove(add, QPoint(32, 32));
    ASSERT_TRUE(add->isHot());
    const QImage hot = shown(add);
    // The large icon (40 x 40 from row 6) reaches down over the word; the word shows beside it.
    const QRect hotIcon = drawnBox(hot.copy(12, 0, 40, 64), back.copy(12, 0, 40, 64)).translated(12, 0);
    EXPECT_GE(hotIcon.bottom(), 40);
    EXPECT_NE(hot.copy(0, 36, 64, 14), normal.copy(0, 36, 64, 14));
    EXPECT_EQ(hot.copy(0, 36, 10, 14), normal.copy(0, 36, 10, 14));
    EXPECT_EQ(drawnBox(hot, back), drawnBox(hot, back).intersected(QRect(0, 6, 64, 44)));

    QTest::mouseMove(strip_, QPoint(strip_->width() - 10, 32));
    EXPECT_FALSE(add->isHot());
    EXPECT_EQ(shown(add), normal);
}

TEST_F(ToolbarTest, HeldButtonShowsTheHotPictureOnePixelLower) {
    PictureButton* start = button(QStringLiteral("Начать"));
    QTest::mouseMove(start, QPoint(32, 32));
    const QImage hot = shown(start);
    QTest::mousePress(start, Qt::LeftButton, {}, QPoint(32, 32));
    const QImage down = shown(start);
    EXPECT_EQ(down.copy(0, 1, 64, 63), hot.copy(0, 0, 64, 63));
    for (int x = 0; x < 64; ++x) ASSERT_EQ(down.pixelColor(x, 0), QColor(255, 255, 255)) << x;
    QTest::mouseRelease(start, Qt::LeftButton, {}, QPoint(32, 32));
    EXPECT_EQ(shown(start), hot);
}

TEST_F(ToolbarTest, CommandRunsOnReleaseOverTheButtonOnly) {
    PictureButton* add = button(QStringLiteral("Добавить"));
    QTest::mousePress(add, Qt::LeftButton, {}, QPoint(32, 32));
    QTest::mouseMove(strip_, QPoint(strip_->width() - 10, 32));
    QTest::mouseRelease(strip_, Qt::LeftButton, {}, QPoint(strip_->width() - 10, 32));
    EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->shown.join(u'|').toStdString();

    QTest::mousePress(add, Qt::LeftButton, {}, QPoint(32, 32));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    QTest::mouseRelease(add, Qt::LeftButton, {}, QPoint(32, 32));
    EXPECT_EQ(dialogs_->shown, QStringList{QStringLiteral("open")});
}

// Drops every leave event a widget is sent while the dialog is up, as a desktop does that
// reports nothing to a window a dialog has taken the pointer from.
class LeaveLostWhileUp : public QObject {
public:
    explicit LeaveLostWhileUp(const QWidget* dialog) : dialog_(dialog) {}
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::Leave && dialog_->isVisible();
    }

private:
    const QWidget* dialog_;
};

// The button opens a dialog; whether the pointer then goes into the dialog and back into the
// window elsewhere, or stays on the button, the button shows what is under the pointer once
// the dialog has closed, though it never heard the pointer leave.
TEST_F(ToolbarTest, ShowsTheNormalPictureOnceThePointerHasLeftItDuringADialog) {
    auto* format = new FormatDialog(window_->workspace(), window_.get());
    OptionDialogs made;
    made.format = format;
    window_->setOptionDialogs(made);
    PictureButton* button = this->button(QStringLiteral("Формат"));
    const QImage normal = shown(button);
    LeaveLostWhileUp lost(format);
    button->installEventFilter(&lost);
    QWidget* list = window_->listView()->viewport();

    struct Case {
        const char* name;
        bool pointerLeaves;
        bool hotAfter;
    };
    const Case cases[] = {
        {"into the dialog and back over the list", true, false},
        {"resting on the button", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QCursor::setPos(button->mapToGlobal(QPoint(32, 32)));
        QTest::mouseMove(button, QPoint(32, 32));
        ASSERT_TRUE(button->isHot());
        const QImage hot = shown(button);
        bool hotInDialog = true;
        QTimer::singleShot(0, format, [&] {
            hotInDialog = button->isHot();
            if (c.pointerLeaves) {
                QCursor::setPos(format->mapToGlobal(QPoint(5, 5)));
                QTest::mouseMove(format, QPoint(5, 5));
            }
            format->cancelButton()->click();
        });
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(32, 32));
        ASSERT_FALSE(format->isVisible());
        if (c.pointerLeaves) {
            // The window hears the pointer come back before it moves on.
            QCursor::setPos(list->mapToGlobal(list->rect().center()));
            goIdle();
            QTest::mouseMove(list, list->rect().center());
        }
        goIdle();
        EXPECT_FALSE(hotInDialog);
        EXPECT_EQ(button->isHot(), c.hotAfter);
        EXPECT_EQ(shown(button), c.hotAfter ? hot : normal);
    }
}

TEST_F(ToolbarTest, ShownButtonsArePackedFromTheLeftWithStopAfterAbout) {
    const QStringList order{"Добавить", "Удалить", "Шрифт", "Формат", "Начать", "О проекте"};
    auto lefts = [&] {
        QCoreApplication::processEvents();
        QList<int> xs;
        for (const QString& word : order) xs << button(word)->x();
        return xs;
    };
    EXPECT_FALSE(window_->stopButton()->isVisible());
    EXPECT_EQ(lefts(), (QList<int>{0, 64, 128, 192, 256, 320}));
    window_->stopButton()->show();
    EXPECT_EQ(lefts(), (QList<int>{0, 64, 128, 192, 256, 320}));
    EXPECT_EQ(window_->stopButton()->x(), 384);
    window_->startButton()->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(button(QStringLiteral("О проекте"))->x(), 256);
    EXPECT_EQ(window_->stopButton()->x(), 320);
}

}  // namespace
}  // namespace vm::test
