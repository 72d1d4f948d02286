#pragma once

#include "list/workspace.h"
#include "stamp/refresh_stamp.h"
#include "stamp/regional_format.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_pictures.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace vm::test {

// Opens a dialog with open (which returns once the dialog has closed) and runs act while the
// dialog is up. A dialog that act leaves open is then closed with its close box. Returns
// whether act left it open.
inline bool whileOpen(QDialog& dialog, const std::function<void()>& open, const std::function<void()>& act) {
    bool leftOpen = false;
    bool ran = false;
    QTimer::singleShot(0, &dialog, [&] {
        ran = true;
        act();
        leftOpen = dialog.isVisible();
        if (leftOpen) dialog.close();
    });
    open();
    EXPECT_TRUE(ran) << "the dialog did not run an event loop of its own";
    return leftOpen;
}

// Types text into a control as a keyboard would, one character at a time, Cyrillic included.
inline void typeText(QWidget* control, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(control, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(control, &release);
    }
}

// The label of a window whose text is exactly text, or nothing.
inline QLabel* labelWithText(const QWidget& window, const QString& text) {
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->text() == text) return label;
    return nullptr;
}

// The stamp dates of these tests: 5 March 2007, 9:05:08, in dd.MM.yyyy and a 24-hour clock
// without a leading zero.
inline const QString kDateAndTimeText = QStringLiteral("05.03.2007 9:05:08");
inline const QString kDateText = QStringLiteral("05.03.2007");

// A workspace as start-up leaves it: a picture shown with its stamp, an inscription, scripted
// message boxes and a fixed regional format. The dialogs under test are made from it.
class OptionDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        picture_ = dir_.filePath(QStringLiteral("photo.jpg"));
        writePicture(picture_, 64, 48);
        setFileTime(picture_, QDateTime(QDate(2007, 3, 5), QTime(9, 5, 8)));
        ws_.dialogs = &dialogs_;
        ws_.regionalFormat = RegionalFormat{};
        ws_.session.currentPicture = picture_;
        ws_.session.text = QStringLiteral("Rome");
        ws_.preview.load(picture_);
    }

    // The stamp as start-up composes it from the session.
    void composeStamp() { refreshStamp(ws_.session, ws_.regionalFormat, ws_.label); }

    QTemporaryDir dir_;
    QString picture_;
    ScriptedDialogs dialogs_;
    Workspace ws_;
};

}  // namespace vm::test
