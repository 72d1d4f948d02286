/*
 * Checks how showCurrentEntry carries the list's current entry into the session, the last list
 * path, the preview and the stamp label. The constructor gives all of these a known earlier state,
 * so a test can tell a value that was updated from one that was left alone.
 */
#include "list/list_commands.h"
#include "tests/list/workspace_fixture.h"

namespace vm::test {
namespace {

class ShowCurrentEntryTest : public WorkspaceTest {
protected:
    ShowCurrentEntryTest() {
        shown_ = picture(QStringLiteral("shown.jpg"), 120, 90, Qt::red);
        ws_.preview.load(shown_);
        ws_.session.currentPicture = shown_;
        ws_.lastListPath = shown_;
        ws_.session.date = QStringLiteral("1");
        ws_.session.text = QStringLiteral("Hi");
        ws_.placement.setLeftRatio(0.5);
        ws_.session.color = 0x00FF00;
        ws_.label.setText(QStringLiteral("before"));
        ws_.label.setLabelLeft(3);
    }

    QString shown_;
};

TEST_F(ShowCurrentEntryTest, LoadsTheEntryComposesTheStampAndPlacesIt) {
    const QString shownPicture = picture(QStringLiteral("picture.bmp"), 200, 100, Qt::blue);
    setList({shown_, shownPicture}, 1);

    showCurrentEntry(ws_);

    EXPECT_EQ(ws_.lastListPath, shownPicture);
    EXPECT_EQ(ws_.session.currentPicture, shownPicture);
    EXPECT_EQ(ws_.preview.size(), QSize(200, 100));
    EXPECT_EQ(ws_.label.text(), QStringLiteral("04.03.2021 Hi"));
    // The left ratio of 0.5 is applied to the width of the new picture: 0.5 x 200 = 100. The old
    // picture, 120 wide, would have given 60.
    EXPECT_EQ(ws_.label.labelLeft(), 100);
    EXPECT_EQ(ws_.dialogFont.storedColor(), 0x00FF00);
    // Entry 1 carries only the focus mark; showing it must not select it.
    EXPECT_FALSE(ws_.list.isSelected(1));
}

// A picture that cannot be shown empties the preview, never leaving another picture up, and the
// stamp follows the entry: no date for a missing file, the file's own date for a damaged one.
TEST_F(ShowCurrentEntryTest, PictureThatCannotBeShown) {
    const QString damaged = pathOf(QStringLiteral("damaged.jpg"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    // The inner block has closed the file by now, so no late write can replace this time with the
    // current one.
    setFileTime(damaged, pictureTime());
    struct Case {
        const char* what;
        QString path;
        bool previewEmpty;
        QString text;
    };
    for (const Case& c : {Case{"missing", pathOf(QStringLiteral("missing.jpg")), true, QStringLiteral(" Hi")},
                          Case{"damaged", damaged, true, QStringLiteral("04.03.2021 Hi")}}) {
        SCOPED_TRACE(c.what);
        ws_.preview.load(shown_);
        ws_.label.setText(QStringLiteral("before"));
        setList({c.path}, 0);

        EXPECT_NO_THROW(showCurrentEntry(ws_));

        EXPECT_EQ(ws_.session.currentPicture, c.path);
        EXPECT_EQ(ws_.lastListPath, c.path);
        EXPECT_EQ(ws_.preview.picture().isNull(), c.previewEmpty);
        // The preview keeps the size of the picture loaded before, 120 x 90, even though its
        // picture is now null.
        EXPECT_EQ(ws_.preview.size(), QSize(120, 90));
        EXPECT_EQ(ws_.label.text(), c.text);
    }
}

TEST_F(ShowCurrentEntryTest, NoCurrentEntryDoesNothing) {
    // The second list has an entry but no current one, so an implementation that tested only for
    // an empty list would fail here.
    for (const QStringList& entries : {QStringList{}, QStringList{pathOf(QStringLiteral("other.jpg"))}}) {
        setList(entries, -1);

        EXPECT_NO_THROW(showCurrentEntry(ws_));

        EXPECT_EQ(ws_.session.currentPicture, shown_);
        EXPECT_EQ(ws_.lastListPath, shown_);
        EXPECT_EQ(ws_.preview.size(), QSize(120, 90));
        EXPECT_FALSE(ws_.preview.picture().isNull());
        EXPECT_EQ(ws_.label.text(), QStringLiteral("before"));
        EXPECT_EQ(ws_.label.labelLeft(), 3);
    }
}

}  // namespace
}  // namespace vm::test
