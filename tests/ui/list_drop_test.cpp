/*
 * Drags files, folders and other data over the main window's list and checks the list, the
 * session, the status panel and the message boxes afterwards. The tests build a QMimeData, mostly
 * with urls(), and pass it to dragAndDrop(), which sends synthetic enter, move and drop events and
 * returns how they were answered. Files in a temporary directory stand behind the local paths, so
 * pictures are loaded from disk. The status panel holds a known text before a drop, which tells a
 * new notice from an untouched panel.
 */
#include "core/messages.h"
#include "tests/support/temp_pictures.h"
#include "tests/ui/window_fixture.h"
#include "ui/picture_list_view.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>

namespace vm::test {
namespace {

class ListDropTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir_.isValid());
        window_->statusPanel()->setText(QStringLiteral("hint"));
    }

    QString picture(const QString& name, int width, int height) {
        QString path = dir_.filePath(name);
        writePicture(path, width, height);
        return path;
    }

    // data dragged over the list and dropped there, the events in the order the window sends
    // them, offering every action and proposing a move, as a file manager does without
    // modifier keys; then the window handles what the drop left pending.
    struct Drag {
        bool entered;
        Qt::DropAction enterAction;
        bool moved;
        Qt::DropAction moveAction;
        bool dropped;
    };
    // All three events are sent whatever the earlier answers were, so a refusal is checked at each
    // stage by itself. As a move is proposed, CopyAction in the result means that the list changed
    // the proposal. data is only borrowed and must live until the call returns.
    Drag dragAndDrop(const QMimeData& data) {
        // A scroll area receives drag events through its viewport, so they are sent there and not
        // to the list view itself.
        QWidget* viewport = window_->listView()->viewport();
        const QPoint at = viewport->rect().center();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        goIdle();
        return {enter.isAccepted(), enter.dropAction(), move.isAccepted(), move.dropAction(), drop.isAccepted()};
    }

    static std::unique_ptr<QMimeData> urls(const QStringList& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> list;
        for (const QString& path : paths)
            list << (path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
        data->setUrls(list);
        return data;
    }

    // Deleted with its files when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(ListDropTest, FilesAndFoldersAreTakenAsCopiesAndAdded) {
    const QString a = picture(QStringLiteral("a.jpg"), 30, 20);
    const QString b = picture(QStringLiteral("b.bmp"), 50, 40);
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
    // The upper-case suffix checks that a folder's pictures are found whatever the case of their
    // extension.
    const QString inner = picture(QStringLiteral("folder/inner.JPG"), 16, 16);
    const QString text = dir_.filePath(QStringLiteral("notes.txt"));
    // Opening for writing creates the file, empty; the temporary QFile closes it at once.
    QFile(text).open(QIODevice::WriteOnly);
    Workspace& ws = window_->workspace();

    struct Case {
        const char* what;
        QStringList dropped;
        QStringList listAfter;
        QString shown;
        QString status;
    };
    const QString kept = QStringLiteral("hint");
    // The last picture added becomes the shown and current one: b at row 1 for the two files, row
    // 0 in the other cases. A text file beside a picture does not refuse the drop, it only brings
    // the notice.
    for (const Case& c : {
             Case{"files", {a, b}, {a, b}, b, kept},
             Case{"folder", {dir_.filePath(QStringLiteral("folder"))}, {inner}, inner, kept},
             Case{"picture with a text file", {text, a}, {a}, a, message::kDropIgnored},
         }) {
        SCOPED_TRACE(c.what);
        ws.list.clear();
        window_->statusPanel()->setText(kept);
        const auto data = urls(c.dropped);

        const Drag drag = dragAndDrop(*data);
        EXPECT_TRUE(drag.entered);
        EXPECT_EQ(drag.enterAction, Qt::CopyAction);
        EXPECT_TRUE(drag.moved);
        EXPECT_EQ(drag.moveAction, Qt::CopyAction);
        EXPECT_TRUE(drag.dropped);

        EXPECT_EQ(ws.list.entries(), c.listAfter);
        EXPECT_EQ(ws.session.currentPicture, c.shown);
        EXPECT_EQ(window_->listView()->currentIndex().row(), c.listAfter.size() - 1);
        EXPECT_EQ(window_->statusPanel()->text(), c.status);
    }
    // Ignored files are reported in the status panel alone, without a message box.
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(ListDropTest, AnythingElseIsRefusedWithANotice) {
    const QString kept = picture(QStringLiteral("kept.jpg"), 16, 16);
    const QString text = dir_.filePath(QStringLiteral("notes.txt"));
    QFile(text).open(QIODevice::WriteOnly);
    Workspace& ws = window_->workspace();
    // An entry already there shows that a refused drop neither adds to the list nor clears it.
    ws.list.setEntries({kept});

    struct Case {
        const char* what;
        std::unique_ptr<QMimeData> data;
    };
    // A local file of the wrong type, a picture on a web server, and text that reads like a
    // picture name but carries no URL.
    Case cases[3] = {{"text file", urls({text})},
                     {"web address", urls({QStringLiteral("https://example.org/photo.jpg")})},
                     {"plain text", std::make_unique<QMimeData>()}};
    cases[2].data->setText(QStringLiteral("photo.jpg"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, or the notice left by the case before would satisfy the check
        // below.
        window_->statusPanel()->setText(QStringLiteral("hint"));
        const Drag drag = dragAndDrop(*c.data);
        EXPECT_FALSE(drag.entered);
        EXPECT_FALSE(drag.moved);
        EXPECT_FALSE(drag.dropped);
        EXPECT_EQ(window_->statusPanel()->text(), message::kDropIgnored);
        EXPECT_EQ(ws.list.entries(), QStringList{kept});
    }
}

TEST_F(ListDropTest, PictureThatCannotBeLoadedIsReportedOnce) {
    const QString broken = dir_.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name says JPEG but the content begins with the letters n and o, 0x6e 0x6f, the two bytes
    // quoted in the expected message.
    file.write("not a picture");
    file.close();
    const QString good = picture(QStringLiteral("good.jpg"), 16, 16);

    // The broken file comes twice and ahead of the good one: it must give a single message, stay
    // out of the list and not keep the good picture from being added.
    EXPECT_TRUE(dragAndDrop(*urls({broken, broken, good})).dropped);

    EXPECT_EQ(window_->workspace().list.entries(), QStringList{good});
    // Stops the test here when nothing was shown, since front() needs a non-empty list.
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown.front(),
              QStringLiteral("error: Не удалось открыть картинку JPEG \"%1\": файл повреждён или это картинка другого "
                             "формата (libjpeg: Not a JPEG file: starts with 0x6e 0x6f).")
                  .arg(broken));
}

}  // namespace
}  // namespace vm::test
