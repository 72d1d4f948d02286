/*
 * Opens each of three option dialogs in the middle of a run over three equal pictures and checks
 * the written files and the batch's position. A timer that polls the batch opens the dialog once
 * the first picture is done, and a callback queued just before that operates the dialog from
 * inside its own event loop. Comparing the outputs then tells which pictures the applied values
 * reached: the second must differ from the first, and the third must equal the second.
 */
#include "tests/support/temp_pictures.h"
#include "tests/ui/main_window_fixture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace vm::test {
namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first value of the first quantisation table of a JPEG: 1 throughout at quality 100.
int firstQuantValue(const QByteArray& jpeg) {
    // The marker FF DB is followed by two length bytes and one byte of precision and table number,
    // so the first value lies five bytes from the marker's start. Without a marker the result is
    // -1, which no table value can equal.
    const qsizetype at = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
    return at < 0 ? -1 : static_cast<unsigned char>(jpeg[at + 5]);
}

// A dialog opened between two pictures of a run holds the run until it closes, and what it
// applies takes effect for the pictures that follow. Three equal pictures: the first is written
// before the dialog opens, the second and third after it has closed.
TEST(DialogsDuringRunTest, ADialogHoldsTheRunAndItsValuesApplyToThePicturesThatFollow) {
    struct Case {
        const char* name;
        std::function<void(MainWindow&)> open;
        std::function<void(QWidget*)> operate;  // on the open dialog; ends with "Применить"
        std::function<void(const QByteArray& first, const QByteArray& second)> expectChange;
    };
    auto click = [](QWidget* dialog) {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Применить")) QTest::mouseClick(button, Qt::LeftButton);
    };
    auto differ = [](const QByteArray& first, const QByteArray& second) { EXPECT_NE(first, second); };
    const Case cases[] = {
        {"inscription", [](MainWindow& w) { w.showInscriptionDialog(); },
         [&](QWidget* d) {
             QLineEdit* field = d->findChild<QLineEdit*>();
             field->selectAll();
             QTest::keyClicks(field, QStringLiteral("Roma"));
             click(d);
         },
         differ},
        {"format", [](MainWindow& w) { w.showFormatDialog(); },
         [&](QWidget* d) {
             QTest::keyClick(d->findChild<QComboBox*>(), Qt::Key_Up);  // "Дата и время"
             click(d);
         },
         differ},
        {"compression", [](MainWindow& w) { w.showCompressionDialog(); },
         [&](QWidget* d) {
             QTest::keyClick(d->findChild<QScrollBar*>(), Qt::Key_End);
             click(d);
         },
         [](const QByteArray& first, const QByteArray& second) {
             // The standard table's first value, 16, is scaled at quality 80 by 200 - 2 * 80 = 40
             // percent: (16 * 40 + 50) / 100 = 6. At quality 100 the scale is 0, and the result is
             // raised to the smallest allowed value, 1.
             EXPECT_EQ(firstQuantValue(first), 6);  // quality 80
             EXPECT_EQ(firstQuantValue(second), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString out = dir.filePath(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkdir(out));
        QStringList pictures;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            pictures << dir.filePath(QString::fromLatin1(name));
            writePicture(pictures.back(), 160, 60, Qt::white);
            // Equal file times keep the dates stamped on the pictures equal, so a difference
            // between two outputs comes from the dialog.
            setFileTime(pictures.back(), QDateTime(QDate(2007, 3, 5), QTime(9, 5, 8)));
        }

        auto owned = std::make_unique<ScriptedDialogs>();
        // Taken before the move: the window owns the dialogs from then on, and the recorded
        // messages are read through this reference while the window lives.
        ScriptedDialogs& messages = *owned;
        std::unique_ptr<MainWindow> window = mainWindowWithDialogs(std::move(owned));
        Workspace& ws = window->workspace();
        ws.session.date = QStringLiteral("1");
        ws.session.level = QStringLiteral("80");
        ws.list.setEntries(pictures);
        ws.session.dirPath = out;
        StampFont font = ws.label.font();
        font.font.setPixelSize(20);
        font.color = Qt::black;
        ws.label.setFont(font);
        ws.label.setLabelTop(20);

        QStringList writtenWhileOpen;
        int indexWhileOpen = -1;
        bool opened = false;
        QTimer between;
        between.setInterval(0);
        QObject::connect(&between, &QTimer::timeout, [&] {
            // Index 1 means that the first picture is done and the second is not written yet.
            if (window->batch().nextIndex() != 1) return;
            // Stopped before the dialog opens, because the dialog's event loop would fire the
            // timer again and open a second one.
            between.stop();
            opened = true;
            // Queued ahead of the call that opens the dialog, since that call blocks until the
            // dialog has closed.
            QTimer::singleShot(0, [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                ASSERT_NE(dialog, nullptr);
                // The run waits while the dialog is up.
                QTest::qWait(100);
                writtenWhileOpen = QDir(out).entryList(QDir::Files);
                indexWhileOpen = window->batch().nextIndex();
                c.operate(dialog);
                if (dialog->isVisible()) dialog->close();
            });
            c.open(*window);
        });
        between.start();
        // The whole run goes through inside this call, with the timer firing from it, so the
        // checks below see the finished files.
        window->startBatch();

        ASSERT_TRUE(opened) << "the run did not pass the second picture's pause";
        EXPECT_EQ(writtenWhileOpen, QStringList{QStringLiteral("a.jpg")});
        EXPECT_EQ(indexWhileOpen, 1);
        EXPECT_EQ(messages.shown, QStringList{QStringLiteral("inform: Успешно завершено!")});
        const QByteArray first = readAll(out + QStringLiteral("/a.jpg"));
        const QByteArray second = readAll(out + QStringLiteral("/b.jpg"));
        ASSERT_FALSE(first.isEmpty());
        ASSERT_FALSE(second.isEmpty());
        c.expectChange(first, second);
        EXPECT_EQ(readAll(out + QStringLiteral("/c.jpg")), second);
    }
}

}  // namespace
}  // namespace vm::test
