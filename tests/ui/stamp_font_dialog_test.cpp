#include "ui/stamp_font_dialog.h"
#include "stamp/stamp_font.h"
#include "tests/ui/option_dialogs_fixture.h"
#include "ui/qt_dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>

namespace vm::test {
namespace {

Dialogs::FontChoice someChoice() {
    Dialogs::FontChoice c;
    c.face = QStringLiteral("DejaVu Sans");
    c.points = 14;
    c.bold = true;
    c.italic = false;
    c.underline = true;
    c.strikeOut = false;
    c.color = 0x0000FF;  // red
    return c;
}

void clickRow(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Clicks a check box on its box, where a click ticks it.
void tick(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Pixels of the sample drawn in colour.
int samplePixels(QWidget* sample, QColor colour) {
    const QImage image = sample->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) ++count;
    return count;
}

// The box holding every pixel of the sample that is not its background.
QRect inkBox(QWidget* sample) {
    const QImage image = sample->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
    return box;
}

// At a size from the list, at the largest the size box takes, and at one the pane holds as it
// is, the sample shows the whole text: every letter inside the pane, in the text's own
// proportions, and at the stamp's own size where that fits.
TEST(StampFontDialogTest, SampleShowsTheWholeTextAtEverySize) {
    const QString text = QStringLiteral("05.03.2007 9:05:08 Rome");
    for (int points : {10, 72, 1638}) {
        SCOPED_TRACE(points);
        Dialogs::FontChoice choice = someChoice();
        choice.points = points;
        choice.underline = false;
        StampFontDialog dialog(nullptr, choice, text);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QWidget* pane = dialog.samplePane();
        const QRect ink = inkBox(pane);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(pane->rect().adjusted(1, 1, -1, -1).contains(ink))
            << "drawn from " << ink.left() << "," << ink.top() << " to " << ink.right() << "," << ink.bottom()
            << " in a pane of " << pane->width() << " x " << pane->height();

        QFont font(choice.face);
        font.setPixelSize(static_cast<int>(std::lround(points * screenDpi() / 72.0)));
        font.setBold(choice.bold);
        const QRectF whole = QFontMetricsF(font).tightBoundingRect(text);
        const double proportions = whole.width() / whole.height();
        EXPECT_NEAR(ink.width() / static_cast<double>(ink.height()), proportions, 0.1 * proportions);
        if (points == 10) {
            ASSERT_LT(whole.width(), pane->width() - 4) << "the pane holds this size as it is";
            EXPECT_NEAR(ink.width(), whole.width(), 2);
        }
    }
}

TEST(StampFontDialogTest, OpensOnTheGivenFont) {
    StampFontDialog dialog(nullptr, someChoice(), QStringLiteral("05.03.2007 Rome"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Шрифт"));
    EXPECT_EQ(dialog.faceEdit()->text(), QStringLiteral("DejaVu Sans"));
    ASSERT_NE(dialog.faceList()->currentItem(), nullptr);
    EXPECT_EQ(dialog.faceList()->currentItem()->text(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(dialog.styleList()->currentItem()->text(), QStringLiteral("Полужирный"));
    EXPECT_EQ(dialog.sizeEdit()->text(), QStringLiteral("14"));
    EXPECT_EQ(dialog.sizeList()->currentItem()->text(), QStringLiteral("14"));
    EXPECT_TRUE(dialog.underlineBox()->isChecked());
    EXPECT_FALSE(dialog.strikeOutBox()->isChecked());
    EXPECT_EQ(dialog.colorBox()->currentText(), QStringLiteral("Красный"));
    // Nothing touched: the dialog gives back what it opened with.
    const Dialogs::FontChoice back = dialog.choice();
    EXPECT_EQ(back.face, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(back.points, 14);
    EXPECT_TRUE(back.bold);
    EXPECT_FALSE(back.italic);
    EXPECT_TRUE(back.underline);
    EXPECT_FALSE(back.strikeOut);
    EXPECT_EQ(back.color, 0x0000FF);
}

// A face the desktop lacks, such as the program's default, is kept as it stands.
TEST(StampFontDialogTest, KeepsAFaceThatIsNotInstalled) {
    Dialogs::FontChoice initial = someChoice();
    initial.face = QStringLiteral("MS Sans Serif");
    StampFontDialog dialog(nullptr, initial, QString());
    EXPECT_EQ(dialog.faceEdit()->text(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(dialog.choice().face, QStringLiteral("MS Sans Serif"));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
}

// Every part of the font is chosen through the controls, and the sample follows.
TEST(StampFontDialogTest, ChoosesEveryPartOfTheFontThroughItsControls) {
    StampFontDialog dialog(nullptr, someChoice(), QStringLiteral("05.03.2007 Rome"));
    dialog.show();
    const int redBefore = samplePixels(dialog.samplePane(), Qt::red);
    EXPECT_GT(redBefore, 0) << "the sample is drawn in the chosen colour";

    clickRow(dialog.faceList(), QStringLiteral("DejaVu Serif"));
    clickRow(dialog.styleList(), QStringLiteral("Полужирный курсив"));
    clickRow(dialog.sizeList(), QStringLiteral("20"));
    tick(dialog.strikeOutBox());
    tick(dialog.underlineBox());
    for (int i = 0; i < 3; ++i) QTest::keyClick(dialog.colorBox(), Qt::Key_Down);
    EXPECT_EQ(dialog.colorBox()->currentText(), QStringLiteral("Синий"));

    const Dialogs::FontChoice c = dialog.choice();
    EXPECT_EQ(c.face, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(dialog.faceEdit()->text(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(c.points, 20);
    EXPECT_EQ(dialog.sizeEdit()->text(), QStringLiteral("20"));
    EXPECT_TRUE(c.bold);
    EXPECT_TRUE(c.italic);
    EXPECT_TRUE(c.strikeOut);
    EXPECT_FALSE(c.underline);
    EXPECT_EQ(c.color, 0xFF0000);  // blue, stored with red in the lowest byte
    EXPECT_EQ(samplePixels(dialog.samplePane(), Qt::red), 0);
    EXPECT_GT(samplePixels(dialog.samplePane(), Qt::blue), 0);
}

// Typing a face selects the first one that begins with it; typing a size takes it as it is.
TEST(StampFontDialogTest, TypedFaceAndSize) {
    StampFontDialog dialog(nullptr, someChoice(), QString());
    dialog.faceEdit()->selectAll();
    QTest::keyClicks(dialog.faceEdit(), QStringLiteral("dejavu sans m"));
    EXPECT_EQ(dialog.choice().face, QStringLiteral("DejaVu Sans Mono"));
    dialog.sizeEdit()->selectAll();
    QTest::keyClicks(dialog.sizeEdit(), QStringLiteral("13"));
    EXPECT_EQ(dialog.choice().points, 13);
    EXPECT_EQ(dialog.sizeList()->selectedItems().size(), 0);
    EXPECT_TRUE(dialog.okButton()->isEnabled());

    // No size, or no face: nothing to confirm.
    dialog.sizeEdit()->selectAll();
    QTest::keyClick(dialog.sizeEdit(), Qt::Key_Delete);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    QTest::keyClicks(dialog.sizeEdit(), QStringLiteral("0"));
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    QTest::keyClick(dialog.sizeEdit(), Qt::Key_Backspace);
    QTest::keyClicks(dialog.sizeEdit(), QStringLiteral("9"));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.faceEdit()->selectAll();
    QTest::keyClick(dialog.faceEdit(), Qt::Key_Delete);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
}

// The common colours come first; any other colour is one click away, in the colour dialog.
TEST(StampFontDialogTest, OtherColourIsOneClickAway) {
    StampFontDialog dialog(nullptr, someChoice(), QString());
    const auto& common = StampFontDialog::commonColors();
    ASSERT_EQ(dialog.colorBox()->count(), common.size());
    EXPECT_EQ(dialog.colorBox()->itemText(0), QStringLiteral("Чёрный"));
    EXPECT_EQ(dialog.colorBox()->itemText(15), QStringLiteral("Белый"));

    const QColor other(30, 144, 255);
    whileOpen(
        dialog,
        [&] {
            dialog.show();
            QTest::mouseClick(dialog.otherColorButton(), Qt::LeftButton);
        },
        [&] {
            auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->currentColor(), QColor(Qt::red)) << "it opens on the colour chosen so far";
            picker->setCurrentColor(other);
            picker->accept();
        });
    EXPECT_EQ(dialog.choice().color, 30 | (144 << 8) | (255 << 16));
    EXPECT_EQ(dialog.colorBox()->count(), common.size() + 1);
    EXPECT_EQ(dialog.colorBox()->currentText(), QStringLiteral("#1E90FF"));

    // Cancelled, the colour dialog changes nothing.
    whileOpen(
        dialog, [&] { QTest::mouseClick(dialog.otherColorButton(), Qt::LeftButton); },
        [&] {
            auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            picker->setCurrentColor(Qt::green);
            picker->reject();
        });
    EXPECT_EQ(dialog.choice().color, 30 | (144 << 8) | (255 << 16));
}

// Through the program's dialogs: Enter confirms, Esc cancels, as in any font dialog.
TEST(StampFontDialogTest, EnterConfirmsAndEscCancels) {
    QtDialogs dialogs(nullptr);
    struct Case {
        Qt::Key key;
        bool confirmed;
    };
    for (const Case& c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Escape, false}}) {
        SCOPED_TRACE(c.key);
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<StampFontDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ran = true;
            tick(dialog->strikeOutBox());
            QTest::keyClick(dialog->sizeEdit(), c.key);
            if (dialog->isVisible()) dialog->reject();
        });
        const std::optional<Dialogs::FontChoice> chosen = dialogs.chooseFont(someChoice(), QStringLiteral("x"));
        ASSERT_TRUE(ran);
        EXPECT_EQ(chosen.has_value(), c.confirmed);
        if (chosen) {
            EXPECT_TRUE(chosen->strikeOut);
        }
    }
}

}  // namespace
}  // namespace vm::test
