#include "core/error.h"
#include "list/list_commands.h"
#include "tests/list/workspace_fixture.h"

namespace vm::testing {
namespace {

class AddPictureTest : public WorkspaceTest {
protected:
    AddPictureTest() {
        first = Picture(QStringLiteral("first.jpg"), 120, 90, Qt::red);
        SetList({first}, 0);
        ws.preview.load(first);
        ws.session.CurrentPicture = first;
        ws.session.BatchIndex = 5;
        ws.session.Text = QStringLiteral("Hi");
        ws.session.LeftRatio = 0.5;
        ws.session.Color = 0x0000FF;
        ws.label.setText(QStringLiteral("before"));
        ws.label.setLabelLeft(35);
    }

    QString first;
};

TEST_F(AddPictureTest, CancelledDialogChangesNothing) {
    for (AddTrigger trigger : {AddTrigger::Toolbar, AddTrigger::Menu}) {
        AddPicture(ws, trigger);
        EXPECT_EQ(ws.list.entries(), QStringList{first});
        EXPECT_EQ(ws.list.current(), 0);
        EXPECT_EQ(ws.session.CurrentPicture, first);
        EXPECT_EQ(ws.session.BatchIndex, 5);
        EXPECT_EQ(ws.label.text(), QStringLiteral("before"));
        EXPECT_EQ(ws.preview.size(), QSize(120, 90));
    }
    EXPECT_EQ(dialogs.shown, QStringList({QStringLiteral("open"), QStringLiteral("open")}));
}

TEST_F(AddPictureTest, OffersAllPicturesFirstThenEachType) {
    AddPicture(ws, AddTrigger::Toolbar);
    EXPECT_EQ(dialogs.lastFilters, QStringList({QStringLiteral("All (*.jpg;*.jpeg;*.bmp;)"),
                                                QStringLiteral("JPEG Image File (*.jpg)"),
                                                QStringLiteral("JPEG Image File (*.jpeg)"),
                                                QStringLiteral("Bitmaps (*.bmp)")}));
}

struct AddCase {
    const char* what;
    AddTrigger trigger;
    const char* date;
    bool visibleBefore;
    const char* text;     // the stamp label's text afterwards
    bool visibleAfter;
    int left;             // the stamp's left edge afterwards (400 wide picture, LeftRatio 0.5)
    bool shown;           // ShowCurrentEntry ran: LastListPath names the new picture
};

class AddPictureModeTest : public AddPictureTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddPictureModeTest, AppendsShowsAndStampsTheNewPicture) {
    const AddCase& c = GetParam();
    const QString added = Picture(QStringLiteral("added.bmp"), 400, 300, Qt::blue);
    ws.session.Date = QString::fromLatin1(c.date);
    ws.label.setVisible(c.visibleBefore);
    dialogs.openPaths.push_back(added);

    AddPicture(ws, c.trigger);

    EXPECT_EQ(ws.list.entries(), QStringList({first, added}));
    EXPECT_EQ(ws.list.current(), 1);
    EXPECT_FALSE(ws.list.isSelected(1));
    EXPECT_EQ(ws.session.CurrentPicture, added);
    EXPECT_EQ(ws.session.BatchIndex, -1);
    EXPECT_EQ(ws.preview.size(), QSize(400, 300));
    EXPECT_TRUE(NearColour(ws.preview.picture().pixelColor(10, 10), Qt::blue));
    EXPECT_EQ(ws.dialogFont.colorRef(), 0x0000FF);
    EXPECT_EQ(ws.label.text(), QString::fromUtf8(c.text));
    EXPECT_EQ(ws.label.isVisible(), c.visibleAfter);
    EXPECT_EQ(ws.label.LabelLeft(), c.left);
    EXPECT_EQ(ws.LastListPath, c.shown ? added : QString());
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("open")});
}

// Date and time: the bare date text, the label left as it was, even by the menu trigger.
// Date only: the label shown with date and inscription; only the menu trigger re-places it.
INSTANTIATE_TEST_SUITE_P(
    TriggersAndModes, AddPictureModeTest,
    ::testing::Values(
        AddCase{"ToolbarDateTimeVisible", AddTrigger::Toolbar, "0", true, "04.03.2021 9:05:08", true, 35, false},
        AddCase{"ToolbarDateTimeHidden", AddTrigger::Toolbar, "0", false, "04.03.2021 9:05:08", false, 35, false},
        AddCase{"MenuDateTimeHidden", AddTrigger::Menu, "0", false, "04.03.2021 9:05:08", false, 35, false},
        AddCase{"ToolbarDateOnlyHidden", AddTrigger::Toolbar, "1", false, "04.03.2021 Hi", true, 35, false},
        AddCase{"MenuDateOnlyHidden", AddTrigger::Menu, "1", false, "04.03.2021 Hi", true, 200, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AddPictureTest, DateAndTimeStampGainsItsInscriptionWhenTheEntryIsShown) {
    const QString added = Picture(QStringLiteral("added.jpg"), 400, 300);
    ws.session.Date = QStringLiteral("0");
    dialogs.openPaths.push_back(added);

    AddPicture(ws, AddTrigger::Toolbar);
    ASSERT_EQ(ws.label.text(), QStringLiteral("04.03.2021 9:05:08"));
    ShowCurrentEntry(ws);
    EXPECT_EQ(ws.label.text(), QStringLiteral("04.03.2021 9:05:08 Hi"));
}

TEST_F(AddPictureTest, SamePictureTwiceGivesTwoEntriesTheNewOneCurrentButUnselected) {
    ws.list.select(0);
    const QString added = Picture(QStringLiteral("twice.jpg"), 40, 30);
    dialogs.openPaths = {added, added};
    ws.session.Date = QStringLiteral("1");

    AddPicture(ws, AddTrigger::Toolbar);
    AddPicture(ws, AddTrigger::Menu);
    ASSERT_EQ(ws.list.entries(), QStringList({first, added, added}));
    EXPECT_EQ(ws.list.current(), 2);
    EXPECT_FALSE(ws.list.isSelected(2));

    dialogs.shown.clear();
    RemoveSelected(ws);
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("warn: Выберите картинки из списка!")});
    EXPECT_EQ(ws.list.count(), 3);
}

// Every picture that cannot be loaded stops the command after CurrentPicture is set.
TEST_F(AddPictureTest, PictureThatCannotBeLoadedThrowsAndLeavesListAndPreview) {
    const QString damaged = PathOf(QStringLiteral("damaged.jpg"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8\xFF\xE0 this is no picture");
    }
    const QString png = PathOf(QStringLiteral("picture.png"));
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(png, "PNG"));
    const QString missing = PathOf(QStringLiteral("missing.jpg"));

    for (const QString& path : {damaged, png, missing}) {
        SCOPED_TRACE(path.toStdString());
        for (const char* date : {"0", "1"}) {
            ws.session.Date = QString::fromLatin1(date);
            dialogs.openPaths.push_back(path);
            EXPECT_THROW(AddPicture(ws, AddTrigger::Menu), Error);
            EXPECT_EQ(ws.session.CurrentPicture, path);
            EXPECT_EQ(ws.list.entries(), QStringList{first});
            EXPECT_EQ(ws.list.current(), 0);
            EXPECT_EQ(ws.session.BatchIndex, 5);
            EXPECT_EQ(ws.preview.size(), QSize(120, 90));
            EXPECT_TRUE(NearColour(ws.preview.picture().pixelColor(5, 5), Qt::red));
            EXPECT_EQ(ws.label.text(), QStringLiteral("before"));
        }
    }
}

// In date-and-time mode the time is read unchecked: the entry is in, the stamp is not.
TEST_F(AddPictureTest, DateAndTimeModeThrowsForAnUnavailableFileTimeAfterAppending) {
    const QString old = Picture(QStringLiteral("old.jpg"), 64, 48);
    SetFileTime(old, QDateTime(QDate(1975, 6, 1), QTime(12, 0)));
    ws.session.Date = QStringLiteral("0");
    dialogs.openPaths.push_back(old);

    EXPECT_THROW(AddPicture(ws, AddTrigger::Toolbar), Error);
    EXPECT_EQ(ws.list.entries(), QStringList({first, old}));
    EXPECT_EQ(ws.list.current(), 1);
    EXPECT_EQ(ws.session.BatchIndex, -1);
    EXPECT_EQ(ws.preview.size(), QSize(64, 48));
    EXPECT_EQ(ws.label.text(), QStringLiteral("before"));
}

}  // namespace
}  // namespace vm::testing
