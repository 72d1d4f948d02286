#include "tests/ui/window_fixture.h"

#include <QStyle>
#include <QStyleFactory>
#include <cmath>

// Style names read as text in the failure messages; GoogleTest finds the printer by this name.
inline void PrintTo(const QString& text, std::ostream* out) {  // NOLINT(readability-identifier-naming)
    *out << text.toStdString();
}

namespace vm::test {
namespace {

QColor pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

QColor less50(const QColor& c) {
    return {std::max(c.red() - 50, 0), std::max(c.green() - 50, 0), std::max(c.blue() - 50, 0)};
}

// c + (255 - c) * 0.5, rounded to nearest with halves to even.
QColor halfwayToWhite(const QColor& c) {
    auto half = [](int v) { return int(std::nearbyint(v + (255 - v) * 0.5)); };
    return {half(c.red()), half(c.green()), half(c.blue())};
}

const QColor kIconColumn(223, 223, 223);
const QColor kItem(255, 255, 255);
const QColor kHighlight(198, 211, 239);

// The menus are drawn by the program, so they must come out the same over every style the
// desktop may pick; the system colours are the desktop's.
class MenuLookTest : public WindowFixture, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override {
        previousStyle_ = QApplication::style()->name();
        QApplication::setStyle(GetParam());
        WindowFixture::SetUp();
        palette_ = QApplication::palette();
        itemHeight_ = std::max(20, QFontMetrics(QApplication::font("QMenu")).height() + 4);
    }
    void TearDown() override {
        WindowFixture::TearDown();
        QApplication::setStyle(previousStyle_);
    }

    QMenu* popUp(const QString& title) {
        bar()->setActiveAction(barItem(title));
        QMenu* open = openMenu();
        EXPECT_EQ(open, menu(title));
        return open;
    }

    QColor system(QPalette::ColorRole role) const { return palette_.color(QPalette::Active, role); }

    QString previousStyle_;
    QPalette palette_;
    int itemHeight_ = 0;
};

TEST_P(MenuLookTest, HighlightedItemIsFilledAndFramedOverItsWholeHeight) {
    QMenu* file = popUp(QStringLiteral("Файл"));
    QAction* folder = menuItem(QStringLiteral("Файл"), QStringLiteral("Выбрать папку для сохранения картинок"));
    file->setActiveAction(folder);
    const QImage image = file->grab().toImage();
    const QRect r = file->actionGeometry(folder);
    const QColor border = less50(system(QPalette::Highlight));

    EXPECT_EQ(r.height(), itemHeight_);
    // Inside the frame, the icon column's corner and the far right are the highlight colour.
    EXPECT_EQ(pixel(image, r.left() + 1, r.top() + 1), kHighlight);
    EXPECT_EQ(pixel(image, r.right() - 2, r.center().y()), kHighlight);
    for (int x = r.left(); x <= r.right(); ++x) {
        ASSERT_EQ(pixel(image, x, r.top()), border) << "top, x " << x;
        ASSERT_EQ(pixel(image, x, r.bottom()), border) << "bottom, x " << x;
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        ASSERT_EQ(pixel(image, r.left(), y), border) << "left, y " << y;
        ASSERT_EQ(pixel(image, r.right(), y), border) << "right, y " << y;
    }
    // The item above keeps its own look up to the border.
    EXPECT_EQ(pixel(image, r.right() - 2, r.top() - 1), kItem);
}

TEST_P(MenuLookTest, IconColumnIsOnePixelWiderThanTheItemIsHigh) {
    QMenu* file = popUp(QStringLiteral("Файл"));
    QAction* saveAs = menuItem(QStringLiteral("Файл"), QStringLiteral("&Cохранить как..."));
    const QImage image = file->grab().toImage();
    const QRect r = file->actionGeometry(saveAs);

    ASSERT_EQ(r.height(), itemHeight_);
    // The icon, 16 x 16, is centred in the column; its top row and the item's top row are clear.
    for (int x = r.left(); x <= r.left() + itemHeight_; ++x)
        ASSERT_EQ(pixel(image, x, r.top()), kIconColumn) << "x " << x;
    EXPECT_EQ(pixel(image, r.left() + itemHeight_ + 1, r.top()), kItem);
    EXPECT_EQ(pixel(image, r.right(), r.top()), kItem);
    // The icon is there: some pixel of the column's middle is neither column nor item colour.
    bool drawn = false;
    for (int x = r.left(); x <= r.left() + itemHeight_ && !drawn; ++x)
        drawn = pixel(image, x, r.center().y()) != kIconColumn;
    EXPECT_TRUE(drawn);
}

TEST_P(MenuLookTest, DropDownIsAsWideAsItsWidestCaptionWithShortcutPlusHeightAndFifteen) {
    // "Справка" holds the one shortcut, F1; it counts once, written after its caption.
    QMenu* help = popUp(QStringLiteral("Справка"));
    const QFontMetrics metrics(QApplication::font("QMenu"));
    int widest = 0;
    for (QAction* item : help->actions()) {
        const QString shortcut = item->shortcut().toString(QKeySequence::NativeText);
        widest = std::max(widest, metrics.horizontalAdvance(item->text().remove(u'&') + shortcut));
    }
    EXPECT_EQ(help->width(), widest + itemHeight_ + 15 + 2);  // and a 1-pixel frame each side
}

TEST_P(MenuLookTest, BarItemsArePlainHotOrOpen) {
    QAction* file = barItem(QStringLiteral("Файл"));
    QAction* add = barItem(QStringLiteral("Добавить"));
    const QRect fileRect = bar()->actionGeometry(file);
    const QRect addRect = bar()->actionGeometry(add);
    const QPoint inFileMargin(fileRect.left() + 2, fileRect.center().y());

    // Alt alone highlights the first item without opening it: the hot look.
    QTest::keyPress(window_->focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(window_->focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    ASSERT_EQ(bar()->activeAction(), file);
    QImage image = bar()->grab().toImage();
    EXPECT_EQ(image.pixelColor(inFileMargin), kHighlight);
    EXPECT_EQ(image.pixelColor(fileRect.topLeft()), less50(system(QPalette::Highlight)));
    EXPECT_EQ(image.pixelColor(fileRect.bottomRight()), less50(system(QPalette::Highlight)));
    EXPECT_EQ(image.pixelColor(addRect.left() + 2, addRect.center().y()), system(QPalette::Button));

    // Open: lightened face, a line down the left, across the top and down the right, none below.
    popUp(QStringLiteral("Файл"));
    image = bar()->grab().toImage();
    const QColor line = less50(system(QPalette::Dark));
    EXPECT_EQ(image.pixelColor(inFileMargin), halfwayToWhite(system(QPalette::Button)));
    EXPECT_EQ(image.pixelColor(fileRect.left(), fileRect.center().y()), line);
    EXPECT_EQ(image.pixelColor(fileRect.center().x(), fileRect.top()), line);
    EXPECT_EQ(image.pixelColor(fileRect.right(), fileRect.center().y()), line);
    EXPECT_EQ(image.pixelColor(fileRect.left() + 2, fileRect.bottom()), halfwayToWhite(system(QPalette::Button)));
    EXPECT_EQ(image.pixelColor(addRect.left() + 2, addRect.center().y()), system(QPalette::Button));
}

INSTANTIATE_TEST_SUITE_P(Styles, MenuLookTest, ::testing::ValuesIn(QStyleFactory::keys()),
                         [](const auto& testInfo) { return testInfo.param.toStdString(); });

}  // namespace
}  // namespace vm::test
