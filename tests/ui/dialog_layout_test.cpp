/*
 * Pins the window style, size, control places, fonts and cursors of four fixed-size dialogs to
 * exact values. Each test builds one dialog without opening it, gives a Window to expectWindow for
 * the frame and a list of Placed to expectPlaces for the controls, then checks what is particular
 * to that dialog. Places are counted within the client area, which lies inside the window by a
 * margin, so a new margin changes none of them.
 */
#include "tests/ui/option_dialogs_fixture.h"
#include "ui/about_window.h"
#include "ui/compression_dialog.h"
#include "ui/format_dialog.h"
#include "ui/inscription_dialog.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>

namespace vm::test {
namespace {

// A control and where the dialog places it in its client area. A text label stands at its place
// and may grow to the right when the desktop's stand-in for its face draws wider.
struct Placed {
    const char* name;
    QWidget* control;
    QRect rect;
    // When false, rect must match exactly. When true, rect gives the corner, the height and the
    // least width.
    bool growsWithText = false;
};

struct Window {
    Qt::WindowType type;
    const char* caption;
    QSize client;
    int margin;
};

void expectWindow(const FixedDialog& dialog, const Window& expected) {
    EXPECT_EQ(dialog.windowType(), expected.type);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(expected.caption));
    const Qt::WindowFlags flags = dialog.windowFlags();
    // With CustomizeWindowHint Qt adds no title bar buttons of its own, so the close box has to be
    // asked for and the others must stay off.
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    // The margin counts on both sides: the format dialog's 286 by 77 with a margin of 10 makes 306
    // by 97. Equal minimum and maximum sizes keep the window from being resized.
    const QSize outer = expected.client + QSize(2 * expected.margin, 2 * expected.margin);
    EXPECT_EQ(dialog.size(), outer);
    EXPECT_EQ(dialog.minimumSize(), outer);
    EXPECT_EQ(dialog.maximumSize(), outer);
    EXPECT_EQ(dialog.clientArea()->geometry(), QRect(QPoint(expected.margin, expected.margin), expected.client));
    EXPECT_EQ(dialog.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(dialog.font().pixelSize(), 11);  // 8 points at 96 dots per inch
}

void expectPlaces(const FixedDialog& dialog, const std::vector<Placed>& places) {
    for (const Placed& p : places) {
        SCOPED_TRACE(p.name);
        // Ends this helper at the first null control and leaves the places after it unchecked, but
        // the calling test goes on.
        ASSERT_NE(p.control, nullptr);
        // geometry() is relative to the parent, so the rectangles mean what they say just for
        // direct children of the client area.
        EXPECT_EQ(p.control->parentWidget(), dialog.clientArea());
        const QRect at = p.control->geometry();
        if (!p.growsWithText) {
            EXPECT_EQ(at, p.rect);
            continue;
        }
        EXPECT_EQ(at.topLeft(), p.rect.topLeft());
        EXPECT_EQ(at.height(), p.rect.height());
        EXPECT_GE(at.width(), p.rect.width());
        EXPECT_GE(at.width(), p.control->sizeHint().width()) << "the text is cut";
        // QRect::right is the last column inside, hence the - 1. The inscription dialog's first
        // line starts at 1 and is 334 wide, so it ends at 334 in an area of 335 and has no room to
        // grow.
        EXPECT_LE(at.right(), dialog.clientArea()->width() - 1) << "the text runs out of the window";
    }
}

void expectFont(const QWidget* control, const char* face, int pixels, bool bold = false) {
    ASSERT_NE(control, nullptr);
    // font() gives the font asked for and not the one the desktop puts in its place, so the check
    // also holds where the face is not installed.
    EXPECT_EQ(control->font().family(), QString::fromUtf8(face));
    EXPECT_EQ(control->font().pixelSize(), pixels);
    EXPECT_EQ(control->font().bold(), bold);
}

using DialogLayoutTest = OptionDialogsTest;

TEST_F(DialogLayoutTest, FormatDialog) {
    FormatDialog dialog(ws_, nullptr);
    expectWindow(dialog, {Qt::Dialog, "Формат", {286, 77}, 10});
    expectPlaces(dialog, {
                             {"drop-down box", dialog.choiceBox(), {8, 8, 275, 22}},
                             {"Применить", dialog.applyButton(), {104, 48, 89, 25}},
                             {"Отменить", dialog.cancelButton(), {200, 48, 83, 25}},
                         });
    EXPECT_EQ(dialog.applyButton()->text(), QStringLiteral("Применить"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Отменить"));
    EXPECT_EQ(dialog.applyButton()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(dialog.cancelButton()->cursor().shape(), Qt::PointingHandCursor);
    for (QPushButton* button : {dialog.applyButton(), dialog.cancelButton()}) {
        // In a QDialog, Enter presses the default button, and an auto-default button becomes it
        // when focused, so both properties must be off.
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

TEST_F(DialogLayoutTest, InscriptionDialog) {
    InscriptionDialog dialog(ws_, nullptr);
    expectWindow(dialog, {Qt::Tool, "Надпись", {335, 113}, 5});
    QLabel* line1 = labelWithText(dialog, QStringLiteral("Введенный в этом поле текст будет отображаться "));
    QLabel* line2 = labelWithText(dialog, QStringLiteral("после даты на фотографии.Если вы не хотите что-"));
    QLabel* line3 = labelWithText(dialog, QStringLiteral("бы текст отображался,просто очистите поле."));
    expectPlaces(dialog, {
                             {"first line", line1, {1, 0, 334, 16}, true},
                             {"second line", line2, {0, 15, 332, 16}, true},
                             {"third line", line3, {0, 29, 296, 16}, true},
                             {"field", dialog.field(), {6, 56, 325, 21}},
                             {"Применить", dialog.applyButton(), {232, 88, 99, 25}},
                         });
    for (QLabel* line : {line1, line2, line3}) {
        expectFont(line, "MS Sans Serif", 13);
        // The lines overlap: the second covers rows 15 to 30 and the third starts at 29. A label
        // that filled its background would paint over part of its neighbour's text.
        EXPECT_FALSE(line->autoFillBackground());
    }
    EXPECT_EQ(dialog.applyButton()->text(), QStringLiteral("Применить"));
    EXPECT_EQ(dialog.applyButton()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(dialog.applyButton()->autoDefault());
    // A QLineEdit takes 32767 characters unless told otherwise, so the dialog has to raise the
    // limit itself.
    EXPECT_EQ(dialog.field()->maxLength(), std::numeric_limits<int>::max());
}

TEST_F(DialogLayoutTest, CompressionDialog) {
    CompressionDialog dialog(ws_, nullptr);
    expectWindow(dialog, {Qt::Tool, "Сжатие...", {344, 124}, 0});
    QLabel* heading = labelWithText(dialog, QStringLiteral("Здесь вы сможете задать уровень сжатия"));
    QLabel* strong = labelWithText(dialog, QStringLiteral("Хорошее сжатие"));
    QLabel* fine = labelWithText(dialog, QStringLiteral("Хорошее качество"));
    // The line is found by its corner. With no child there it stays null and expectPlaces reports
    // it; with one, expectPlaces goes on to check its size.
    QWidget* line = nullptr;
    for (QWidget* child : dialog.clientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->geometry().topLeft() == QPoint(8, 80)) line = child;
    // The left end label ends at column 91 and the position starts at 99, so the label may grow by
    // 7 pixels at most before the check below fails.
    expectPlaces(dialog, {
                             {"heading", heading, {48, 8, 252, 16}, true},
                             {"scroll bar", dialog.scrollBar(), {8, 32, 329, 17}},
                             {"Хорошее сжатие", strong, {8, 56, 84, 13}, true},
                             {"position", dialog.positionText(), {99, 56, 134, 13}},
                             {"Хорошее качество", fine, {240, 56, 94, 13}, true},
                             {"line", line, {8, 80, 329, 9}},
                             {"Применить", dialog.applyButton(), {224, 92, 112, 25}},
                         });
    // The two end labels may not run into the position between them.
    EXPECT_LT(strong->geometry().right(), dialog.positionText()->geometry().left());
    EXPECT_EQ(dialog.scrollBar()->orientation(), Qt::Horizontal);
    expectFont(heading, "Tahoma", 13);
    expectFont(strong, "Tahoma", 11);
    expectFont(fine, "Tahoma", 11);
    expectFont(dialog.applyButton(), "Tahoma", 11);
    expectFont(dialog.positionText(), "MS Sans Serif", 11);
    EXPECT_FALSE(strong->isEnabled()) << "drawn greyed";
    EXPECT_FALSE(fine->isEnabled()) << "drawn greyed";
    EXPECT_TRUE(dialog.positionText()->alignment().testFlag(Qt::AlignHCenter));
    EXPECT_EQ(dialog.applyButton()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(dialog.applyButton()->autoDefault());
}

TEST_F(DialogLayoutTest, AboutWindow) {
    AboutWindow window(nullptr);
    expectWindow(window, {Qt::Dialog, "О программе Vistamark", {315, 351}, 5});
    QLabel* title = labelWithText(window, QStringLiteral("Программа - Vistamark"));
    // From back to front: the background, the title, the logo, the status bar.
    const QList<QWidget*> layers = window.clientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Stops the test before the list is indexed. Qt keeps child widgets in stacking order, back to
    // front, so the indexes stand for the layers.
    ASSERT_EQ(layers.size(), 4);
    // qobject_cast gives null for a widget of another kind, which then fails as a null control in
    // expectPlaces.
    auto* background = qobject_cast<QLabel*>(layers[0]);
    auto* logo = qobject_cast<QLabel*>(layers[2]);
    auto* statusBar = qobject_cast<QStatusBar*>(layers[3]);
    EXPECT_EQ(layers[1], title);
    expectPlaces(window, {
                             {"background", background, {-2, -7, 321, 339}},
                             {"title", title, {104, 1, 198, 19}, true},
                             {"logo", logo, {0, 0, 72, 72}},
                             {"status bar", statusBar, {0, 332, 315, 19}},
                         });
    expectFont(title, "Tahoma", 16, true);
    ASSERT_NE(background, nullptr);
    // The label is 321 wide and starts at -2, outside the client area. Centred in it, the 313 wide
    // picture is inset by 4 and covers columns 2 to 314, the last one of the area. Its height
    // fills the label from row -7 to 331, and the status bar starts at 332.
    EXPECT_EQ(background->pixmap().size(), QSize(313, 339));
    EXPECT_TRUE(background->alignment().testFlag(Qt::AlignCenter));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pixmap().size(), QSize(72, 72));
    ASSERT_NE(statusBar, nullptr);
    EXPECT_FALSE(statusBar->isSizeGripEnabled());
    EXPECT_TRUE(statusBar->currentMessage().isEmpty());
    EXPECT_TRUE(window.findChildren<QPushButton*>().isEmpty());
    // The whole list is compared, so an icon with a further size fails as well.
    EXPECT_EQ(window.windowIcon().availableSizes(), QList<QSize>{QSize(16, 16)});
}

}  // namespace
}  // namespace vm::test
