/*
 * Checks what happens when addresses are dropped on the list. dropKindOf sorts an address into
 * picture, folder or other, dropAddsAny tells whether a drop holds anything usable, and dropOnList
 * adds pictures and folders in the order dropped. No dialog opens on the way: the returned outcome
 * counts the ignored addresses and keeps the first failure's message. The last item handled
 * decides what is shown, a picture by showing itself and a folder by showing the first entry.
 */
#include "list/list_drop.h"
#include "tests/list/workspace_fixture.h"

#include <sys/stat.h>

namespace vm::test {
namespace {

class ListDropTest : public WorkspaceTest {
protected:
    ListDropTest() {
        first_ = picture(QStringLiteral("first.jpg"), 120, 90, Qt::red);
        setList({first_}, 0);
        ws_.preview.load(first_);
        ws_.session.currentPicture = first_;
        ws_.session.dirAdded = QStringLiteral("/earlier/");
        ws_.session.date = QStringLiteral("1");
    }

    static QUrl local(const QString& path) { return QUrl::fromLocalFile(path); }

    QString first_;
};

TEST_F(ListDropTest, TellsPicturesAndFoldersFromEverythingElse) {
    const QString folder = makeFolder(QStringLiteral("folder"));
    const QString folderNamedJpg = makeFolder(QStringLiteral("album.jpg"));
    const QString text = pathOf(QStringLiteral("notes.txt"));
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement, which leaves it empty.
    QFile(text).open(QIODevice::WriteOnly);
    const QString png = pathOf(QStringLiteral("shot.png"));
    writePicture(pathOf(QStringLiteral("shot.bmp")), 8, 8);
    // The copy holds BMP data under a .png name and counts as Other, so here the name decides and
    // not the content.
    QFile::copy(pathOf(QStringLiteral("shot.bmp")), png);
    const QString fifo = pathOf(QStringLiteral("pipe.jpg"));
    // A pipe exists and has a fitting name but is no regular file. Opening one for reading can
    // block until a writer comes, so its kind has to be told without reading it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct Case {
        const char* what;
        QUrl url;
        DropKind kind;
    };
    // Endings are compared without regard to case, but the name is not enough: a folder called
    // album.jpg is a Folder, and a .jpg that does not exist is Other.
    for (const Case& c : {
             Case{"jpg", local(picture(QStringLiteral("a.jpg"), 8, 8)), DropKind::Picture},
             Case{"JPEG in capitals", local(picture(QStringLiteral("b.JPEG"), 8, 8)), DropKind::Picture},
             Case{"bmp in mixed case", local(picture(QStringLiteral("c.Bmp"), 8, 8)), DropKind::Picture},
             Case{"folder", local(folder), DropKind::Folder},
             Case{"folder address ending in a slash", QUrl(local(folder).toString() + u'/'), DropKind::Folder},
             Case{"folder named like a picture", local(folderNamedJpg), DropKind::Folder},
             Case{"text file", local(text), DropKind::Other},
             Case{"picture of another type", local(png), DropKind::Other},
             Case{"missing file", local(pathOf(QStringLiteral("gone.jpg"))), DropKind::Other},
             Case{"pipe named like a picture", local(fifo), DropKind::Other},
             Case{"web address", QUrl(QStringLiteral("https://example.org/photo.jpg")), DropKind::Other},
             Case{"empty address", QUrl(), DropKind::Other},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dropKindOf(c.url), c.kind);
    }
}

TEST_F(ListDropTest, PicturesAreAddedInDropOrderAndTheLastIsShown) {
    const QString second = picture(QStringLiteral("second.bmp"), 40, 30, Qt::green);
    const QString third = picture(QStringLiteral("third.JPG"), 60, 50, Qt::blue);
    ws_.placement.setLeftRatio(0.5);

    // Third is dropped before second, so a list sorted by name would not pass.
    const DropOutcome outcome = dropOnList(ws_, {local(third), local(second)});

    EXPECT_EQ(outcome.ignored, 0);
    EXPECT_TRUE(outcome.firstFailure.isEmpty());
    EXPECT_EQ(ws_.list.entries(), QStringList({first_, third, second}));
    EXPECT_EQ(ws_.list.current(), 2);
    EXPECT_EQ(ws_.session.currentPicture, second);
    EXPECT_EQ(ws_.lastListPath, second);  // shown as the menu's add command shows it
    EXPECT_EQ(ws_.preview.size(), QSize(40, 30));
    EXPECT_TRUE(nearColour(ws_.preview.picture().pixels().pixelColor(5, 5), Qt::green));
    // The session's text is empty, which leaves the date and the space after it.
    EXPECT_EQ(ws_.label.text(), QStringLiteral("04.03.2021 "));
    EXPECT_TRUE(dialogs_.shown.isEmpty());
}

TEST_F(ListDropTest, FolderAddsItsJpgEntriesAndShowsTheFirstEntry) {
    const QString folder = makeFolder(QStringLiteral("pictures"));
    // In a folder just the .jpg names count, in either case, and dot files do not. A .jpeg or .bmp
    // is taken when dropped by itself but not through its folder.
    for (const char* name : {"a.jpg", "B.JPG", ".x.jpg", "c.jpeg", "d.bmp"})
        writePicture(folder + u'/' + QLatin1String(name), 16, 16);

    for (const QUrl& url : {local(folder), QUrl(local(folder).toString() + u'/')}) {
        SCOPED_TRACE(url.toString().toStdString());
        // Each round starts from one entry again, so the second does not find the pictures added
        // by the first.
        setList({first_}, 0);

        const DropOutcome outcome = dropOnList(ws_, {url});

        EXPECT_EQ(outcome.ignored, 0);
        const QStringList added = ws_.list.entries().mid(1);
        EXPECT_EQ(QSet<QString>(added.begin(), added.end()),
                  QSet<QString>({folder + QStringLiteral("/a.jpg"), folder + QStringLiteral("/B.JPG")}));
        // Both forms of the address end in one slash here, unlike a path from the folder dialog,
        // where a slash at the end is doubled.
        EXPECT_EQ(ws_.session.dirAdded, folder + u'/');
        EXPECT_EQ(ws_.list.current(), 0);
        EXPECT_EQ(ws_.lastListPath, first_);
        EXPECT_EQ(ws_.preview.size(), QSize(120, 90));
    }
    EXPECT_TRUE(dialogs_.shown.isEmpty());
}

TEST_F(ListDropTest, MixedDropAddsWhatQualifiesAndCountsTheRest) {
    const QString folder = makeFolder(QStringLiteral("one"));
    const QString inFolder = picture(QStringLiteral("one/inner.jpg"), 16, 16);
    const QString added = picture(QStringLiteral("added.jpeg"), 30, 20);
    const QString text = pathOf(QStringLiteral("notes.txt"));
    QFile(text).open(QIODevice::WriteOnly);

    // Traced in order: the text file is ignored, added.jpeg is appended, the web address is
    // ignored, and the folder brings inner.jpg. That makes two ignored and two new entries.
    const DropOutcome outcome =
        dropOnList(ws_, {local(text), local(added), QUrl(QStringLiteral("https://example.org/x.jpg")), local(folder)});

    EXPECT_EQ(outcome.ignored, 2);
    EXPECT_EQ(ws_.list.entries(), QStringList({first_, added, inFolder}));
    // The folder came last, so its command decides what is shown.
    EXPECT_EQ(ws_.list.current(), 0);
    EXPECT_EQ(ws_.session.currentPicture, first_);
}

TEST_F(ListDropTest, NothingQualifyingLeavesTheListAlone) {
    const QString text = pathOf(QStringLiteral("notes.txt"));
    QFile(text).open(QIODevice::WriteOnly);
    // The second of two equal entries is current, so an unwanted jump to the first one would show
    // in the index although the paths are the same.
    setList({first_, first_}, 1);

    const DropOutcome outcome = dropOnList(ws_, {local(text), QUrl(QStringLiteral("https://example.org/"))});

    EXPECT_EQ(outcome.ignored, 2);
    EXPECT_EQ(ws_.list.entries(), QStringList({first_, first_}));
    EXPECT_EQ(ws_.list.current(), 1);
    EXPECT_EQ(ws_.session.dirAdded, QStringLiteral("/earlier/"));
    // Empty because no entry was shown; a drop with nothing usable does not even run the step that
    // shows the first entry.
    EXPECT_TRUE(ws_.lastListPath.isEmpty());
}

TEST_F(ListDropTest, PictureThatCannotBeLoadedIsLeftOutAndTheRestStillCome) {
    const QString broken = pathOf(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text starts with the letters n and o, 0x6e and 0x6f, which are the two bytes quoted in
    // the expected libjpeg message.
    file.write("not a picture");
    // Closed by hand because the object lives until the end of the test, and the drop must find
    // the text on disk.
    file.close();
    const QString good = picture(QStringLiteral("good.bmp"), 24, 12);
    const QString alsoBroken = pathOf(QStringLiteral("empty.bmp"));
    QFile(alsoBroken).open(QIODevice::WriteOnly);

    const DropOutcome outcome = dropOnList(ws_, {local(broken), local(good), local(alsoBroken)});

    EXPECT_EQ(ws_.list.entries(), QStringList({first_, good}));
    EXPECT_EQ(ws_.session.currentPicture, alsoBroken);  // the add command names it before it fails
    // The failed picture after good.bmp does not disturb the preview, although it has already
    // changed currentPicture.
    EXPECT_EQ(ws_.preview.size(), QSize(24, 12));
    // The first failure is the JPEG's.
    EXPECT_EQ(outcome.firstFailure,
              QStringLiteral("Не удалось открыть картинку JPEG \"%1\": файл повреждён или это картинка другого формата "
                             "(libjpeg: Not a JPEG file: starts with 0x6e 0x6f).")
                  .arg(broken));
    // Failures and ignored addresses are kept apart: a broken picture is of a usable kind, so it
    // is not counted here.
    EXPECT_EQ(outcome.ignored, 0);
}

// One usable address is enough, wherever it stands in the drop; an empty drop gives false. The
// test's root serves as the folder.
TEST_F(ListDropTest, AddsAnythingOnlyWhenSomethingQualifies) {
    const QString text = pathOf(QStringLiteral("notes.txt"));
    QFile(text).open(QIODevice::WriteOnly);
    const QUrl web(QStringLiteral("https://example.org/x.jpg"));
    EXPECT_FALSE(dropAddsAny({}));
    EXPECT_FALSE(dropAddsAny({local(text), web}));
    EXPECT_TRUE(dropAddsAny({local(text), local(first_)}));
    EXPECT_TRUE(dropAddsAny({web, local(root())}));
}

}  // namespace
}  // namespace vm::test
