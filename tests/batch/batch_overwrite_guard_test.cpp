#include "tests/batch/batch_fixture.h"

#include <QCryptographicHash>

#include <map>
#include <string>

namespace vm::testing {
namespace {

// A run never writes over a picture on the list, however the paths are spelled.
class BatchOverwriteGuardTest : public BatchTest {
protected:
    BatchOverwriteGuardTest() {
        jpg = Source(QStringLiteral("a.jpg"), 10);
        bmp = Source(QStringLiteral("b.bmp"), 20);
        link = Root() + QStringLiteral("/link");
        EXPECT_TRUE(QFile::link(src, link));
    }

    using Files = std::map<std::string, std::string>;  // path -> digest of the bytes

    static std::string Digest(const QString& path) {
        return QCryptographicHash::hash(FileBytes(path), QCryptographicHash::Sha1).toHex().toStdString();
    }

    static void Add(Files& files, const QString& path) { files[path.toStdString()] = Digest(path); }

    // Every file of src/ and out/.
    Files Snapshot() const {
        Files files;
        for (const QString& folder : {src, out})
            for (const QString& name : FolderNames(folder)) Add(files, folder + u'/' + name);
        return files;
    }

    Files ListedFiles() const {
        Files files;
        for (const QString& path : ws.list.entries()) Add(files, path);
        return files;
    }

    void ExpectRefused(const Files& before) {
        ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.shown.join(u'|').toStdString();
        EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("warn: "))) << dialogs.shown[0].toStdString();
        EXPECT_EQ(yields, 0);
        EXPECT_TRUE(Idle());
        EXPECT_EQ(Snapshot(), before);
    }

    QString jpg;
    QString bmp;
    QString link;
};

TEST_F(BatchOverwriteGuardTest, OutputFolderHoldingAListedJpgIsRefusedBeforeTheRun) {
    struct Case {
        const char* what;
        QStringList entries;
        QString dirPath;
    };
    const QString a2 = src + QStringLiteral("/a2.bmp");
    const Case cases[] = {
        {"same folder", {jpg, bmp}, src},
        {"with /./", {jpg, bmp}, Root() + QStringLiteral("/./src")},
        {"with a trailing /", {jpg, bmp}, src + u'/'},
        {"through ..", {jpg, bmp}, out + QStringLiteral("/../src")},
        {"through a linked folder", {jpg, bmp}, link},
        {"listed through a linked folder", {link + QStringLiteral("/a.jpg"), bmp}, src},
        {"listed BMP whose JPEG is listed too", {bmp, src + QStringLiteral("/b.jpg")}, src},
    };
    Source(QStringLiteral("b.jpg"), 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetList(c.entries, 0);
        ws.session.DirPath = c.dirPath;
        dialogs.shown.clear();
        const Files before = Snapshot();

        run.StartBatch();

        ExpectRefused(before);
    }
}

TEST_F(BatchOverwriteGuardTest, OutputThatLinksToAListedPictureIsRefused) {
    ASSERT_TRUE(QFile::link(jpg, Output(QStringLiteral("a.jpg"))));
    SetList({jpg, bmp}, 0);
    const Files before = Snapshot();

    run.StartBatch();

    ExpectRefused(before);
}

// The BMPs' outputs are new names beside them; an unlisted JPEG of that name is replaced.
TEST_F(BatchOverwriteGuardTest, ListedBmpsMayBeWrittenBesideThemselves) {
    const QString other = Source(QStringLiteral("c.bmp"), 40, 30);
    const QString oldJpg = src + QStringLiteral("/c.jpg");
    WritePicture(oldJpg, 5, 5);
    SetList({bmp, other}, 0);
    ws.session.DirPath = src;
    const QByteArray bmpBytes = FileBytes(bmp);
    const QByteArray otherBytes = FileBytes(other);

    run.StartBatch();

    EXPECT_EQ(dialogs.shown, QStringList{kDone});
    EXPECT_EQ(PictureSize(src + QStringLiteral("/b.jpg")), QSize(20, 20));
    EXPECT_EQ(PictureSize(oldJpg), QSize(40, 30));
    EXPECT_EQ(FileBytes(bmp), bmpBytes);
    EXPECT_EQ(FileBytes(other), otherBytes);
}

// The collision appears only once the run is going: the pass ends the run silently, as any
// failed write does, and the listed picture keeps its bytes.
TEST_F(BatchOverwriteGuardTest, CollisionArisingDuringTheRunEndsItWithoutWriting) {
    struct Case {
        const char* what;
        std::function<void()> act;
        QSet<QString> written;
    };
    const QString c = Source(QStringLiteral("c.jpg"), 30);
    const Case cases[] = {
        {"output folder changed to the pictures' folder", [&] { ws.session.DirPath = src; }, {"a.jpg"}},
        {"an output put on the list",
         [&] {
             ws.list.append(Output(QStringLiteral("a.jpg")));
             ws.session.BatchIndex = -1;
         },
         {"a.jpg", "c.jpg"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const QString& name : FolderNames(out)) QFile::remove(Output(name));
        SetList({jpg, c, bmp}, 0);
        ws.session.DirPath = out;
        run.StopBatch();
        yields = 0;
        dialogs.shown.clear();
        Files atChange;
        onYield = [&](int yield) {
            if (yield != 2) return;
            k.act();
            atChange = ListedFiles();
        };

        run.StartBatch();

        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'|').toStdString();
        EXPECT_TRUE(ws.session.Running);
        EXPECT_EQ(FolderNames(out), k.written);
        ASSERT_FALSE(atChange.empty());
        EXPECT_EQ(ListedFiles(), atChange);
    }
}

// The listed pictures are put back on disk as new files (moved aside and copied again) while
// the list stays as it was.
TEST_F(BatchOverwriteGuardTest, ListedPicturesReplacedOnDiskAreStillGuarded) {
    const QString c = Source(QStringLiteral("c.jpg"), 30);
    SetList({jpg, c}, 0);
    ws.session.DirPath = src;
    run.StartBatch();
    ASSERT_EQ(dialogs.shown.size(), 1);

    for (const QString& path : {jpg, c}) {
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".original")));
        Picture(QFileInfo(path).fileName().prepend(QStringLiteral("src/")), 50, 50);
    }
    dialogs.shown.clear();
    const Files before = Snapshot();

    run.StartBatch();

    ExpectRefused(before);
}

// A listed picture that is missing at the start and then written by the run itself is a
// listed picture all the same once it exists.
TEST_F(BatchOverwriteGuardTest, ListedPictureThatTheRunWouldCreateStopsTheStart) {
    // c.jpg is listed but missing; c.bmp's output would create it and a later pass would stamp
    // the stamped picture again.
    const QString c = Source(QStringLiteral("c.bmp"), 200, 100);
    WritePicture(src + QStringLiteral("/b.jpg"), 5, 5);
    const QString cJpg = src + QStringLiteral("/c.jpg");
    SetList({c, bmp, cJpg}, 0);
    ws.session.DirPath = src;

    run.StartBatch();

    EXPECT_EQ(yields, 0);
    EXPECT_FALSE(QFileInfo::exists(cJpg));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("warn: "))) << dialogs.shown[0].toStdString();
}

}  // namespace
}  // namespace vm::testing
