#include "ui/choose_stamp_font.h"
#include "stamp/stamp_picture.h"
#include "tests/ui/option_dialogs_fixture.h"

#include <QFontMetrics>
#include <QImage>

namespace vm::test {
namespace {

class ChooseStampFontTest : public OptionDialogsTest {
protected:
    void SetUp() override {
        OptionDialogsTest::SetUp();
        ws_.session.date = QStringLiteral("1");
        composeStamp();
        ws_.label.setLabelLeft(4);
        ws_.label.setLabelTop(6);
    }

    static Dialogs::FontChoice chosen() {
        Dialogs::FontChoice c;
        c.face = QStringLiteral("DejaVu Serif");
        c.points = 15;
        c.bold = true;
        c.italic = true;
        c.underline = true;
        c.color = 0x336699;
        return c;
    }
};

// The dialog opens on the font dialog's font, which starts as the program's default: "MS Sans Serif",
// 11 pixels high, that is 8 points at 96 dots per inch.
TEST_F(ChooseStampFontTest, OpensOnTheFontDialogsFont) {
    ws_.dialogFont.setStoredColor(0x0000FF);
    chooseStampFont(ws_);
    ASSERT_EQ(dialogs_.shown, QStringList{QStringLiteral("font")});
    const Dialogs::FontChoice& initial = *dialogs_.lastFontInitial;
    EXPECT_EQ(initial.face, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(initial.points, 8);
    EXPECT_FALSE(initial.bold || initial.italic || initial.underline || initial.strikeOut);
    EXPECT_EQ(initial.color, 0x0000FF);
    EXPECT_EQ(dialogs_.lastFontSample, ws_.label.text());
}

// Confirmed: the stamp takes the chosen font whole, at the pixel height its points come to on
// this screen; the session keeps face, size and colour; the font dialog opens with it next.
TEST_F(ChooseStampFontTest, ConfirmSetsTheStampFontAndTheSession) {
    const QString text = ws_.label.text();
    dialogs_.fonts.push_back(chosen());
    chooseStampFont(ws_);

    const StampFont& stamp = ws_.label.font();
    EXPECT_EQ(stamp.font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(stamp.font.pixelSize(), 20);  // 15 points at 96 dots per inch
    EXPECT_TRUE(stamp.font.bold());
    EXPECT_TRUE(stamp.font.italic());
    EXPECT_TRUE(stamp.font.underline());
    EXPECT_FALSE(stamp.font.strikeOut());
    EXPECT_EQ(stamp.color, QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(ws_.session.font, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(ws_.session.fontSize, 15);
    EXPECT_EQ(ws_.session.color, 0x336699);
    EXPECT_EQ(ws_.dialogFont.font, stamp.font);
    EXPECT_EQ(ws_.dialogFont.color, stamp.color);
    // Neither the text nor the place of the stamp changes.
    EXPECT_EQ(ws_.label.text(), text);
    EXPECT_EQ(ws_.label.labelLeft(), 4);
    EXPECT_EQ(ws_.label.labelTop(), 6);

    chooseStampFont(ws_);
    const Dialogs::FontChoice& reopened = *dialogs_.lastFontInitial;
    EXPECT_EQ(reopened.face, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(reopened.points, 15);
    EXPECT_TRUE(reopened.bold && reopened.italic && reopened.underline);
    EXPECT_EQ(reopened.color, 0x336699);
}

TEST_F(ChooseStampFontTest, CancelChangesNothing) {
    ws_.session.font = QStringLiteral("Before");
    ws_.session.fontSize = 9;
    ws_.session.color = 0x123456;
    const StampFont stampBefore = ws_.label.font();
    const StampFont dialogBefore = ws_.dialogFont;
    chooseStampFont(ws_);
    EXPECT_EQ(dialogs_.shown, QStringList{QStringLiteral("font")});
    EXPECT_EQ(ws_.label.font().font, stampBefore.font);
    EXPECT_EQ(ws_.label.font().color, stampBefore.color);
    EXPECT_EQ(ws_.dialogFont.font, dialogBefore.font);
    EXPECT_EQ(ws_.session.font, QStringLiteral("Before"));
    EXPECT_EQ(ws_.session.fontSize, 9);
    EXPECT_EQ(ws_.session.color, 0x123456);
}

// Strike-out is drawn on the stamp and burnt into a written picture: a line through the
// middle of the text, across all of it. Full stops leave the middle free for the line.
TEST_F(ChooseStampFontTest, StrikeOutShowsInTheWrittenPicture) {
    ws_.session.text = QStringLiteral("........");
    QString line;
    auto write = [&](bool strikeOut, const char* name) {
        Dialogs::FontChoice c = chosen();
        c.italic = false;
        c.underline = false;
        c.color = 0;
        c.points = 24;
        c.strikeOut = strikeOut;
        dialogs_.fonts.push_back(c);
        chooseStampFont(ws_);
        const QString path = dir_.filePath(QString::fromLatin1(name));
        const StampRecipe recipe =
            recipeFromSession(ws_.session, ws_.regionalFormat, ws_.label.font(), ws_.placement.placeShown());
        line = stampPicture(ws_.session.currentPicture, recipe, path, OutputKind::Bmp).text;
        return QImage(path);
    };
    ws_.session.currentPicture = picture_.chopped(4) + QStringLiteral(".bmp");
    // A time before 1980 leaves the line without a date: the full stops alone.
    test::writePicture(ws_.session.currentPicture, 200, 60, Qt::white);
    test::setFileTime(ws_.session.currentPicture, QDateTime(QDate(1975, 1, 1), QTime(12, 0)));
    const QImage plain = write(false, "plain.bmp");
    const QImage struck = write(true, "struck.bmp");
    ASSERT_TRUE(ws_.label.font().font.strikeOut());
    ASSERT_FALSE(plain.isNull());
    ASSERT_EQ(plain.size(), struck.size());

    const QFontMetrics metrics(ws_.label.font().font);
    const QSize text(metrics.horizontalAdvance(line), metrics.height());
    int longestRun = 0;
    QRect changed;
    for (int y = 0; y < plain.height(); ++y) {
        int run = 0;
        for (int x = 0; x < plain.width(); ++x) {
            const bool newInk = qGray(struck.pixel(x, y)) < 128 && qGray(plain.pixel(x, y)) >= 128;
            if (plain.pixel(x, y) != struck.pixel(x, y)) changed |= QRect(x, y, 1, 1);
            run = newInk ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    ASSERT_FALSE(changed.isEmpty()) << "the written picture shows no strike-out";
    // Within the stamp's middle band, and nearly as long as the text is wide.
    EXPECT_GE(changed.top(), 6 + text.height() / 4);
    EXPECT_LE(changed.bottom(), 6 + text.height() * 3 / 4);
    EXPECT_GE(longestRun, text.width() * 8 / 10);
    EXPECT_GE(changed.width(), text.width() * 9 / 10);
}

}  // namespace
}  // namespace vm::test
