#include "list/list_commands.h"
#include "tests/list/workspace_fixture.h"

namespace vm::testing {
namespace {

class ShowCurrentEntryTest : public WorkspaceTest {
protected:
    ShowCurrentEntryTest() {
        shown = Picture(QStringLiteral("shown.jpg"), 120, 90, Qt::red);
        ws.preview.load(shown);
        ws.session.CurrentPicture = shown;
        ws.LastListPath = shown;
        ws.session.Date = QStringLiteral("1");
        ws.session.Text = QStringLiteral("Hi");
        ws.session.LeftRatio = 0.5;
        ws.session.Color = 0x00FF00;
        ws.label.setText(QStringLiteral("before"));
        ws.label.setLabelLeft(3);
    }

    QString shown;
};

TEST_F(ShowCurrentEntryTest, LoadsTheEntryComposesTheStampAndPlacesIt) {
    const QString picture = Picture(QStringLiteral("picture.bmp"), 200, 100, Qt::blue);
    SetList({shown, picture}, 1);

    ShowCurrentEntry(ws);

    EXPECT_EQ(ws.LastListPath, picture);
    EXPECT_EQ(ws.session.CurrentPicture, picture);
    EXPECT_EQ(ws.preview.size(), QSize(200, 100));
    EXPECT_EQ(ws.label.text(), QStringLiteral("04.03.2021 Hi"));
    EXPECT_EQ(ws.label.LabelLeft(), 100);
    EXPECT_EQ(ws.dialogFont.colorRef(), 0x00FF00);
    EXPECT_FALSE(ws.list.isSelected(1));
}

// A missing file empties the preview and the stamp still follows it (with no date);
// a damaged one stops before the stamp and leaves the old picture up.
TEST_F(ShowCurrentEntryTest, PictureThatCannotBeShown) {
    const QString damaged = PathOf(QStringLiteral("damaged.jpg"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    struct Case {
        const char* what;
        QString path;
        bool previewEmpty;
        QString text;
    };
    for (const Case& c : {Case{"missing", PathOf(QStringLiteral("missing.jpg")), true, QStringLiteral(" Hi")},
                          Case{"damaged", damaged, false, QStringLiteral("before")}}) {
        SCOPED_TRACE(c.what);
        ws.preview.load(shown);
        ws.label.setText(QStringLiteral("before"));
        SetList({c.path}, 0);

        EXPECT_NO_THROW(ShowCurrentEntry(ws));

        EXPECT_EQ(ws.session.CurrentPicture, c.path);
        EXPECT_EQ(ws.LastListPath, c.path);
        EXPECT_EQ(ws.preview.picture().isNull(), c.previewEmpty);
        EXPECT_EQ(ws.preview.size(), QSize(120, 90));
        EXPECT_EQ(ws.label.text(), c.text);
    }
}

TEST_F(ShowCurrentEntryTest, NoCurrentEntryDoesNothing) {
    for (const QStringList& entries : {QStringList{}, QStringList{PathOf(QStringLiteral("other.jpg"))}}) {
        SetList(entries, -1);

        EXPECT_NO_THROW(ShowCurrentEntry(ws));

        EXPECT_EQ(ws.session.CurrentPicture, shown);
        EXPECT_EQ(ws.LastListPath, shown);
        EXPECT_EQ(ws.preview.size(), QSize(120, 90));
        EXPECT_FALSE(ws.preview.picture().isNull());
        EXPECT_EQ(ws.label.text(), QStringLiteral("before"));
        EXPECT_EQ(ws.label.LabelLeft(), 3);
    }
}

}  // namespace
}  // namespace vm::testing
