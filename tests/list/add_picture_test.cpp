/*
 * Checks the command that adds one picture through the open dialog, started from the toolbar or
 * the menu. Paths queued in dialogs_.openPaths are the user's choices, one for each call, and an
 * empty queue means cancel. A successful call appends the picture, makes it current, previews it
 * and writes its stamp. The failure tests fix how far the command gets before it throws: a picture
 * that cannot be loaded never reaches the list, while a missing file time is noticed after the
 * entry is in.
 */
#include "core/error.h"
#include "list/list_commands.h"
#include "tests/list/workspace_fixture.h"

namespace vm::test {
namespace {

class AddPictureTest : public WorkspaceTest {
protected:
    AddPictureTest() {
        first_ = picture(QStringLiteral("first.jpg"), 120, 90, Qt::red);
        setList({first_}, 0);
        ws_.preview.load(first_);
        ws_.session.currentPicture = first_;
        ws_.session.text = QStringLiteral("Hi");
        ws_.placement.setLeftRatio(0.5);
        ws_.session.color = 0x0000FF;
        // A text the command would not write itself, so the tests can tell an untouched label from
        // a rewritten one.
        ws_.label.setText(QStringLiteral("before"));
        // 35 differs from the 200 that a new placement gives for a 400 wide picture, which
        // separates the two triggers in the cases below.
        ws_.label.setLabelLeft(35);
    }

    QString first_;
};

TEST_F(AddPictureTest, CancelledDialogChangesNothing) {
    // Nothing is queued in openPaths, so both rounds see a cancelled dialog.
    for (AddTrigger trigger : {AddTrigger::Toolbar, AddTrigger::Menu}) {
        addPicture(ws_, trigger);
        EXPECT_EQ(ws_.list.entries(), QStringList{first_});
        EXPECT_EQ(ws_.list.current(), 0);
        EXPECT_EQ(ws_.session.currentPicture, first_);
        EXPECT_EQ(ws_.label.text(), QStringLiteral("before"));
        EXPECT_EQ(ws_.preview.size(), QSize(120, 90));
    }
    EXPECT_EQ(dialogs_.shown, QStringList({QStringLiteral("open"), QStringLiteral("open")}));
}

TEST_F(AddPictureTest, OffersAllPicturesFirstThenEachType) {
    addPicture(ws_, AddTrigger::Toolbar);
    EXPECT_EQ(dialogs_.lastFilters,
              QStringList({QStringLiteral("All (*.jpg;*.jpeg;*.bmp;)"), QStringLiteral("JPEG Image File (*.jpg)"),
                           QStringLiteral("JPEG Image File (*.jpeg)"), QStringLiteral("Bitmaps (*.bmp)")}));
}

// One run of the add command: the trigger and stamp state before it, and the label and list state
// expected after it. The field what also becomes the test's name, so it has to be unique and made
// of letters, digits or underscores.
struct AddCase {
    const char* what;
    AddTrigger trigger;
    const char* date;
    bool visibleBefore;
    const char* text;  // the stamp label's text afterwards
    bool visibleAfter;
    int left;    // the stamp's left edge afterwards (400 wide picture, LeftRatio 0.5)
    bool shown;  // ShowCurrentEntry ran: LastListPath names the new picture
};

class AddPictureModeTest : public AddPictureTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddPictureModeTest, AppendsShowsAndStampsTheNewPicture) {
    const AddCase& c = GetParam();
    const QString added = picture(QStringLiteral("added.bmp"), 400, 300, Qt::blue);
    ws_.session.date = QString::fromLatin1(c.date);
    ws_.label.setVisible(c.visibleBefore);
    dialogs_.openPaths.push_back(added);

    addPicture(ws_, c.trigger);

    EXPECT_EQ(ws_.list.entries(), QStringList({first_, added}));
    EXPECT_EQ(ws_.list.current(), 1);
    // Being current and being selected are separate states; appending sets the first without the
    // second.
    EXPECT_FALSE(ws_.list.isSelected(1));
    EXPECT_EQ(ws_.session.currentPicture, added);
    EXPECT_EQ(ws_.preview.size(), QSize(400, 300));
    // The size alone would not prove that the new pixels are shown, so a point is compared too,
    // with some tolerance.
    EXPECT_TRUE(nearColour(ws_.preview.picture().pixels().pixelColor(10, 10), Qt::blue));
    EXPECT_EQ(ws_.dialogFont.storedColor(), 0x0000FF);
    EXPECT_EQ(ws_.label.text(), QString::fromUtf8(c.text));
    EXPECT_EQ(ws_.label.isVisible(), c.visibleAfter);
    // The menu places the stamp anew at 400 * 0.5 = 200, while the toolbar leaves it at the 35 set
    // in the constructor.
    EXPECT_EQ(ws_.label.labelLeft(), c.left);
    // The fixture leaves lastListPath empty, and it stays so after the toolbar trigger.
    EXPECT_EQ(ws_.lastListPath, c.shown ? added : QString());
    EXPECT_EQ(dialogs_.shown, QStringList{QStringLiteral("open")});
}

// The new picture's stamp is shown whole, in either mode, even where a removal of the last
// entry had hidden it; only the menu trigger re-places it.
INSTANTIATE_TEST_SUITE_P(
    TriggersAndModes, AddPictureModeTest,
    ::testing::Values(
        AddCase{"ToolbarDateTimeVisible", AddTrigger::Toolbar, "0", true, "04.03.2021 9:05:08 Hi", true, 35, false},
        AddCase{"ToolbarDateTimeHidden", AddTrigger::Toolbar, "0", false, "04.03.2021 9:05:08 Hi", true, 35, false},
        AddCase{"MenuDateTimeHidden", AddTrigger::Menu, "0", false, "04.03.2021 9:05:08 Hi", true, 200, true},
        AddCase{"ToolbarDateOnlyHidden", AddTrigger::Toolbar, "1", false, "04.03.2021 Hi", true, 35, false},
        AddCase{"MenuDateOnlyHidden", AddTrigger::Menu, "1", false, "04.03.2021 Hi", true, 200, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.what); });

// Duplicates are allowed, and the entry just added cannot be removed until it is selected, even
// though it is current.
TEST_F(AddPictureTest, SamePictureTwiceGivesTwoEntriesTheNewOneCurrentButUnselected) {
    ws_.list.select(0);
    const QString added = picture(QStringLiteral("twice.jpg"), 40, 30);
    dialogs_.openPaths = {added, added};
    ws_.session.date = QStringLiteral("1");

    addPicture(ws_, AddTrigger::Toolbar);
    addPicture(ws_, AddTrigger::Menu);
    ASSERT_EQ(ws_.list.entries(), QStringList({first_, added, added}));
    EXPECT_EQ(ws_.list.current(), 2);
    EXPECT_FALSE(ws_.list.isSelected(2));

    // Drops the two "open" lines of the add calls, so that the check below sees the removal's
    // message alone.
    dialogs_.shown.clear();
    // Entry 0 is still selected, but the current entry 2 is not, and that is enough for
    // removeSelected to refuse.
    removeSelected(ws_);
    EXPECT_EQ(dialogs_.shown, QStringList{QStringLiteral("warn: Выберите картинки из списка!")});
    EXPECT_EQ(ws_.list.count(), 3);
}

// Every picture that cannot be loaded stops the command after CurrentPicture is set.
TEST_F(AddPictureTest, PictureThatCannotBeLoadedThrowsAndLeavesListAndPreview) {
    const QString damaged = pathOf(QStringLiteral("damaged.jpg"));
    {
        // The inner scope closes the file, which writes out its buffer before the command reads
        // it.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes begin like a JPEG, so the failure comes from decoding and not from a wrong
        // start of the file.
        file.write("\xFF\xD8\xFF\xE0 this is no picture");
    }
    const QString png = pathOf(QStringLiteral("picture.png"));
    // A sound picture, but of a type the command does not load.
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(png, "PNG"));
    const QString missing = pathOf(QStringLiteral("missing.jpg"));

    for (const QString& path : {damaged, png, missing}) {
        SCOPED_TRACE(path.toStdString());
        // Both stamp modes must fail alike, since loading fails before the label is touched.
        for (const char* date : {"0", "1"}) {
            ws_.session.date = QString::fromLatin1(date);
            dialogs_.openPaths.push_back(path);
            EXPECT_THROW(addPicture(ws_, AddTrigger::Menu), Error);
            EXPECT_EQ(ws_.session.currentPicture, path);
            EXPECT_EQ(ws_.list.entries(), QStringList{first_});
            EXPECT_EQ(ws_.list.current(), 0);
            EXPECT_EQ(ws_.preview.size(), QSize(120, 90));
            // The size check above is backed by a pixel of the old red picture, which must still
            // be in view.
            EXPECT_TRUE(nearColour(ws_.preview.picture().pixels().pixelColor(5, 5), Qt::red));
            EXPECT_EQ(ws_.label.text(), QStringLiteral("before"));
        }
    }
}

// A date-and-time stamp without its time is reported; the entry is in, its stamp has no date.
TEST_F(AddPictureTest, DateAndTimeModeThrowsForAnUnavailableFileTimeAfterAppending) {
    const QString old = picture(QStringLiteral("old.jpg"), 64, 48);
    // The command has no time to offer for a file dated 1975, so the date part stays empty and the
    // stamp is just the space and the text, " Hi".
    setFileTime(old, QDateTime(QDate(1975, 6, 1), QTime(12, 0)));
    ws_.session.date = QStringLiteral("0");
    dialogs_.openPaths.push_back(old);

    EXPECT_THROW(addPicture(ws_, AddTrigger::Toolbar), Error);
    EXPECT_EQ(ws_.list.entries(), QStringList({first_, old}));
    EXPECT_EQ(ws_.list.current(), 1);
    EXPECT_EQ(ws_.preview.size(), QSize(64, 48));
    EXPECT_EQ(ws_.label.text(), QStringLiteral(" Hi"));
}

}  // namespace
}  // namespace vm::test
