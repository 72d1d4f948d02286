#include "tests/batch/batch_fixture.h"

#include <QCryptographicHash>

#include <map>
#include <string>

namespace vm::test {
namespace {

// A run never writes over a picture on the list, however the paths are spelled.
class BatchOverwriteGuardTest : public BatchTest {
protected:
    BatchOverwriteGuardTest() {
        jpg_ = source(QStringLiteral("a.jpg"), 10);
        bmp_ = source(QStringLiteral("b.bmp"), 20);
        link_ = root() + QStringLiteral("/link");
        EXPECT_TRUE(QFile::link(src_, link_));
    }

    using Files = std::map<std::string, std::string>;  // path -> digest of the bytes

    static std::string digest(const QString& path) {
        return QCryptographicHash::hash(readBytes(path), QCryptographicHash::Sha1).toHex().toStdString();
    }

    static void add(Files& files, const QString& path) { files[path.toStdString()] = digest(path); }

    // Every file of src/ and out/.
    Files snapshot() const {
        Files files;
        for (const QString& folder : {src_, out_})
            for (const QString& name : folderNames(folder)) add(files, folder + u'/' + name);
        return files;
    }

    Files listedFiles() const {
        Files files;
        for (const QString& path : ws_.list.entries()) add(files, path);
        return files;
    }

    void expectRefused(const Files& before) {
        ASSERT_EQ(dialogs_.shown.size(), 1) << dialogs_.shown.join(u'|').toStdString();
        EXPECT_TRUE(dialogs_.shown[0].startsWith(QStringLiteral("warn: "))) << dialogs_.shown[0].toStdString();
        EXPECT_EQ(yields_, 0);
        EXPECT_TRUE(idle());
        EXPECT_EQ(snapshot(), before);
    }

    QString jpg_;
    QString bmp_;
    QString link_;
};

TEST_F(BatchOverwriteGuardTest, OutputFolderHoldingAListedJpgIsRefusedBeforeTheRun) {
    struct Case {
        const char* what;
        QStringList entries;
        QString dirPath;
    };
    const QString a2 = src_ + QStringLiteral("/a2.bmp");
    const Case cases[] = {
        {"same folder", {jpg_, bmp_}, src_},
        {"with /./", {jpg_, bmp_}, root() + QStringLiteral("/./src")},
        {"with a trailing /", {jpg_, bmp_}, src_ + u'/'},
        {"through ..", {jpg_, bmp_}, out_ + QStringLiteral("/../src")},
        {"through a linked folder", {jpg_, bmp_}, link_},
        {"listed through a linked folder", {link_ + QStringLiteral("/a.jpg"), bmp_}, src_},
        {"listed BMP whose JPEG is listed too", {bmp_, src_ + QStringLiteral("/b.jpg")}, src_},
    };
    source(QStringLiteral("b.jpg"), 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setList(c.entries, 0);
        ws_.session.dirPath = c.dirPath;
        dialogs_.shown.clear();
        const Files before = snapshot();

        run_.startBatch();

        expectRefused(before);
    }
}

TEST_F(BatchOverwriteGuardTest, OutputThatLinksToAListedPictureIsRefused) {
    ASSERT_TRUE(QFile::link(jpg_, output(QStringLiteral("a.jpg"))));
    setList({jpg_, bmp_}, 0);
    const Files before = snapshot();

    run_.startBatch();

    expectRefused(before);
}

// The BMPs' outputs are new names beside them; an unlisted JPEG of that name is replaced.
TEST_F(BatchOverwriteGuardTest, ListedBmpsMayBeWrittenBesideThemselves) {
    const QString other = source(QStringLiteral("c.bmp"), 40, 30);
    const QString oldJpg = src_ + QStringLiteral("/c.jpg");
    writePicture(oldJpg, 5, 5);
    setList({bmp_, other}, 0);
    ws_.session.dirPath = src_;
    const QByteArray bmpBytes = readBytes(bmp_);
    const QByteArray otherBytes = readBytes(other);

    run_.startBatch();

    EXPECT_EQ(dialogs_.shown, QStringList{kDone});
    EXPECT_EQ(pictureSize(src_ + QStringLiteral("/b.jpg")), QSize(20, 20));
    EXPECT_EQ(pictureSize(oldJpg), QSize(40, 30));
    EXPECT_EQ(readBytes(bmp_), bmpBytes);
    EXPECT_EQ(readBytes(other), otherBytes);
}

// The collision appears only once the run is going: that picture is passed over and named at
// the end, and every listed picture keeps its bytes.
TEST_F(BatchOverwriteGuardTest, CollisionArisingDuringTheRunSkipsThatPicture) {
    struct Case {
        const char* what;
        std::function<void()> act;
        QSet<QString> written;
        QString skipped;  // the file name of the entry passed over
    };
    const QString c = source(QStringLiteral("c.jpg"), 30);
    const Case cases[] = {
        {"output folder changed to the pictures' folder",
         [&] { ws_.session.dirPath = src_; },
         {"a.jpg"},
         QStringLiteral("c.jpg")},
        {"an output put on the list",
         [&] { ws_.list.append(output(QStringLiteral("a.jpg"))); },
         {"a.jpg", "b.jpg", "c.jpg"},
         QStringLiteral("a.jpg")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const QString& name : folderNames(out_)) QFile::remove(output(name));
        QFile::remove(src_ + QStringLiteral("/b.jpg"));
        setList({jpg_, c, bmp_}, 0);
        ws_.session.dirPath = out_;
        dialogs_.shown.clear();
        yields_ = 0;
        Files atChange;
        onYield_ = [&](int yield) {
            if (yield != 2) return;
            k.act();
            atChange = listedFiles();
        };

        run_.startBatch();

        ASSERT_EQ(dialogs_.shown.size(), 1);
        EXPECT_TRUE(lastMessageText().contains(QStringLiteral("\n") + k.skipped + QStringLiteral(" — ")))
            << lastMessageText().toStdString();
        EXPECT_TRUE(idle());
        EXPECT_EQ(folderNames(out_), k.written);
        ASSERT_FALSE(atChange.empty());
        EXPECT_EQ(listedFiles(), atChange);
    }
}

// The listed pictures are put back on disk as new files (moved aside and copied again) while
// the list stays as it was.
TEST_F(BatchOverwriteGuardTest, ListedPicturesReplacedOnDiskAreStillGuarded) {
    const QString c = source(QStringLiteral("c.jpg"), 30);
    setList({jpg_, c}, 0);
    ws_.session.dirPath = src_;
    run_.startBatch();
    ASSERT_EQ(dialogs_.shown.size(), 1);

    for (const QString& path : {jpg_, c}) {
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".original")));
        picture(QFileInfo(path).fileName().prepend(QStringLiteral("src/")), 50, 50);
    }
    dialogs_.shown.clear();
    const Files before = snapshot();

    run_.startBatch();

    expectRefused(before);
}

// A listed picture that is missing at the start and then written by the run itself is a
// listed picture all the same once it exists.
TEST_F(BatchOverwriteGuardTest, ListedPictureThatTheRunWouldCreateStopsTheStart) {
    // c.jpg is listed but missing; c.bmp's output would create it and a later pass would stamp
    // the stamped picture again.
    const QString c = source(QStringLiteral("c.bmp"), 200, 100);
    writePicture(src_ + QStringLiteral("/b.jpg"), 5, 5);
    const QString cJpg = src_ + QStringLiteral("/c.jpg");
    setList({c, bmp_, cJpg}, 0);
    ws_.session.dirPath = src_;

    run_.startBatch();

    EXPECT_EQ(yields_, 0);
    EXPECT_FALSE(QFileInfo::exists(cJpg));
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_TRUE(dialogs_.shown[0].startsWith(QStringLiteral("warn: "))) << dialogs_.shown[0].toStdString();
}

}  // namespace
}  // namespace vm::test
