#include "list/save_as.h"

#include "core/error.h"
#include "core/messages.h"
#include "list/list_commands.h"
#include "stamp/stamp_picture.h"
#include "tests/list/workspace_fixture.h"
#include "tests/stamp/stamp_test_pictures.h"
#include "tests/support/exif_builder.h"
#include "tests/support/file_fixture.h"
#include "tests/support/temp_pictures.h"

#include <QDir>
#include <QFontMetrics>

namespace vm::test {
namespace {

class SaveAsTest : public WorkspaceTest {
protected:
    SaveAsTest() {
        shown_ = picture(QStringLiteral("shown.bmp"), 200, 100, Qt::white);
        StampFont font = StampFont::standard();
        font.font.setPixelSize(20);
        font.color = Qt::black;
        ws_.label.setFont(font);
        ws_.session.text = QStringLiteral("XX");
        setList({shown_}, 0);
        showCurrentEntry(ws_);
        ws_.label.setLabelLeft(30);
        ws_.label.setLabelTop(40);
    }

    QString save(const QString& name, int type) {
        dialogs_.saveChoices.push_back(Dialogs::SaveChoice{pathOf(name), type});
        return saveStampedPictureAs(ws_, last_);
    }

    QString shown_;
    Dialogs::SaveChoice last_;
};

TEST_F(SaveAsTest, SaveAsFollowsTheChosenTypeAndRemembersTheChoice) {
    ws_.list.setEntries({});
    saveStampedPictureAs(ws_, last_);
    EXPECT_EQ(dialogs_.shown, QStringList{QStringLiteral("warn: Ошибка.Список пуст!")});

    setList({shown_}, 0);
    dialogs_.shown.clear();
    saveStampedPictureAs(ws_, last_);  // cancelled
    EXPECT_EQ(dialogs_.shown, QStringList{QStringLiteral("save")});
    EXPECT_EQ(dialogs_.lastFilters, (QStringList{QStringLiteral("*.jpg"), QStringLiteral("*.bmp")}));
    EXPECT_EQ(dialogs_.lastSaveInitial->type, 1);
    EXPECT_TRUE(dialogs_.lastSaveInitial->path.isEmpty());

    ASSERT_TRUE(QDir(root()).mkdir(QStringLiteral("my.pics")));
    struct Case {
        QString name;
        int type;
        QString written;
        QByteArray magic;
    } cases[] = {
        {QStringLiteral("photo.bmp"), 1, QStringLiteral("photo.jpg"), QByteArray("\xFF\xD8", 2)},
        {QStringLiteral("photo.JPEG"), 2, QStringLiteral("photo.bmp"), QByteArray("BM")},
        {QStringLiteral("my.pics/photo"), 1, QStringLiteral("my.pics/photo.jpg"), QByteArray("\xFF\xD8", 2)},
    };
    for (const Case& c : cases) {
        save(c.name, c.type);
        EXPECT_TRUE(readBytes(pathOf(c.written)).startsWith(c.magic)) << c.written.toStdString();
        EXPECT_EQ(last_.type, c.type);
    }
    saveStampedPictureAs(ws_, last_);
    EXPECT_EQ(dialogs_.lastSaveInitial->path, pathOf(QStringLiteral("my.pics/photo")));
    EXPECT_EQ(dialogs_.lastSaveInitial->type, 1);
}

// The output is the picture shown with the stamp as the window shows it: its line, its font
// and its place, wherever the next picture of a run would put it.
TEST_F(SaveAsTest, WritesTheStampAsTheWindowShowsIt) {
    ws_.placement.setLeftRatio(0.9);
    save(QStringLiteral("out"), 2);
    const QImage written = loadPicture(pathOf(QStringLiteral("out.bmp"))).pixels();
    QRect dark;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            if (qGray(written.pixel(x, y)) < 128) dark |= QRect(x, y, 1, 1);
    EXPECT_EQ(ws_.label.text(), QStringLiteral("04.03.2021 XX"));
    const QRect cell(QPoint(30, 40), ws_.label.size());
    EXPECT_TRUE(cell.contains(dark));
    EXPECT_GT(dark.width(), cell.width() / 2);
}

// A BMP needs no quality; a JPEG at a level that is no number is refused, as is a picture that
// can no longer be read, and nothing is written.
TEST_F(SaveAsTest, WhatCannotBeSavedIsRefusedAndNothingIsWritten) {
    ws_.session.level = QStringLiteral("abc");
    save(QStringLiteral("any"), 2);
    EXPECT_TRUE(QFile::exists(pathOf(QStringLiteral("any.bmp"))));
    EXPECT_THROW(save(QStringLiteral("bad"), 1), Error);
    EXPECT_FALSE(QFile::exists(pathOf(QStringLiteral("bad.jpg"))));

    ws_.session.level = QStringLiteral("80");
    ASSERT_TRUE(QFile::remove(shown_));
    EXPECT_THROW(save(QStringLiteral("gone"), 1), PictureUnreadable);
    EXPECT_FALSE(QFile::exists(pathOf(QStringLiteral("gone.jpg"))));
}

// With the blocks kept, a JPEG saved as JPEG keeps its source's tables whatever the quality;
// a BMP source is encoded whole, and the command says so for the status bar.
TEST_F(SaveAsTest, KeptBlocksForAJpegSourceSavedAsJpeg) {
    ws_.session.lossless = true;
    ws_.session.level = QStringLiteral("5");
    const QString photo = picture(QStringLiteral("photo.jpg"), 64, 48);
    const auto tables = [](const QByteArray& jpeg) {
        const qsizetype at = jpeg.indexOf("\xFF\xDB");
        return jpeg.mid(at, jpeg.indexOf("\xFF\xC0") - at);
    };
    struct Case {
        const char* name;
        QString source;
        int type;
        QString note;
    } cases[] = {
        {"JPEG as JPEG", photo, 1, {}},
        {"JPEG as BMP", photo, 2, {}},
        {"BMP as JPEG", shown_, 1,
         message::encodedWhole(pathOf(QStringLiteral("out.jpg")), message::kBlocksSourceNotJpeg)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setList({c.source}, 0);
        showCurrentEntry(ws_);
        EXPECT_EQ(save(QStringLiteral("out"), c.type), c.note);
    }
    setList({photo}, 0);
    showCurrentEntry(ws_);
    save(QStringLiteral("kept"), 1);
    EXPECT_EQ(tables(readBytes(pathOf(QStringLiteral("kept.jpg")))), tables(readBytes(photo)));
}

// The picture in view is saved from the pixels shown when its file still holds what was shown,
// turned the same way; a file changed since, or a turning changed since, is read again.
TEST_F(SaveAsTest, SavesWhatTheFileHoldsWhenSaved) {
    ExifFields lyingOnItsSide;
    lyingOnItsSide.orientation = 6;
    const QString photo = pathOf(QStringLiteral("photo.jpg"));
    writeBytes(photo, withMarkers(encoded(test::photo(64, 48)), {{0xE1, exifPayload(lyingOnItsSide)}}));
    ws_.session.upright = true;
    setList({photo}, 0);
    showCurrentEntry(ws_);
    ASSERT_TRUE(ws_.preview.shownFile());

    save(QStringLiteral("from-view"), 1);
    ws_.preview.clear();
    save(QStringLiteral("from-file"), 1);
    EXPECT_EQ(readBytes(pathOf(QStringLiteral("from-view.jpg"))), readBytes(pathOf(QStringLiteral("from-file.jpg"))));
    EXPECT_EQ(loadPicture(pathOf(QStringLiteral("from-view.jpg"))).size(), QSize(48, 64));

    const auto cornerOf = [&](const QString& name) { return QColor(loadPicture(pathOf(name)).pixels().pixel(0, 0)); };
    showCurrentEntry(ws_);
    writePicture(photo, 64, 48, Qt::red);
    save(QStringLiteral("changed"), 2);
    EXPECT_GT(cornerOf(QStringLiteral("changed.bmp")).red(), 200);
    EXPECT_LT(cornerOf(QStringLiteral("changed.bmp")).green(), 50);

    writeBytes(photo, withMarkers(encoded(test::photo(64, 48)), {{0xE1, exifPayload(lyingOnItsSide)}}));
    ws_.session.upright = false;
    showCurrentEntry(ws_);
    ws_.session.upright = true;
    save(QStringLiteral("turned-since"), 1);
    ws_.preview.clear();
    save(QStringLiteral("turned-since-from-file"), 1);
    EXPECT_EQ(readBytes(pathOf(QStringLiteral("turned-since.jpg"))),
              readBytes(pathOf(QStringLiteral("turned-since-from-file.jpg"))));
}

}  // namespace
}  // namespace vm::test
