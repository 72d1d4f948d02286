#include "list/save_as.h"
#include "tests/stamp/export_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <QDir>

namespace vm {
namespace {

using SaveAsTest = ExportTest;

TEST_F(SaveAsTest, SaveAsFollowsTheChosenTypeAndRemembersTheChoice) {
    test::ScriptedDialogs dialogs;
    Dialogs::SaveChoice last;

    saveStampedPictureAs(dialogs, true, last, label_, preview_, QStringLiteral("80"));
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("warn: Ошибка.Список пуст!")});

    dialogs.shown.clear();
    saveStampedPictureAs(dialogs, false, last, label_, preview_, QStringLiteral("80"));  // cancelled
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("save")});
    EXPECT_EQ(dialogs.lastFilters, (QStringList{QStringLiteral("*.jpg"), QStringLiteral("*.bmp")}));
    EXPECT_EQ(dialogs.lastSaveInitial->type, 1);
    EXPECT_TRUE(dialogs.lastSaveInitial->path.isEmpty());

    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("my.pics")));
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
        dialogs.saveChoices.push_back(Dialogs::SaveChoice{dir_.filePath(c.name), c.type});
        saveStampedPictureAs(dialogs, false, last, label_, preview_, QStringLiteral("80"));
        EXPECT_TRUE(test::readBytes(dir_.filePath(c.written)).startsWith(c.magic)) << c.written.toStdString();
        EXPECT_EQ(last.type, c.type);
    }
    saveStampedPictureAs(dialogs, false, last, label_, preview_, QStringLiteral("80"));
    EXPECT_EQ(dialogs.lastSaveInitial->path, dir_.filePath(QStringLiteral("my.pics/photo")));
    EXPECT_EQ(dialogs.lastSaveInitial->type, 1);
}

}  // namespace
}  // namespace vm
