#include "ui/qt_dialogs.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace vm::test {
namespace {

// Runs show, which opens a message box, and inside it press with the box; then closes the box.
// False when no message box came up.
bool whileBoxOpen(const std::function<void()>& show, const std::function<void(QMessageBox&)>& press) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        opened = true;
        press(*box);
        box->accept();
    });
    show();
    return opened;
}

// Ctrl+C, pressed where the keyboard is in the box (its button), reaches the box.
void pressCopy(QMessageBox& box) {
    QWidget* focused = box.focusWidget() ? box.focusWidget() : &box;
    QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
}

// Every box of the program copies its text on Ctrl+C; a box with details adds them after a
// blank line, so that the lines the box leaves out are in the copy too.
TEST(MessageBoxCopyTest, CtrlCCopiesTheTextAndTheDetails) {
    QtDialogs dialogs(nullptr);
    const QString text = QStringLiteral("Записано картинок: 1 из 3.\n\nНе записаны:\nb.jpg — причина");
    const QString details = QStringLiteral("b.jpg — причина\nc.jpg — другая причина");
    struct Case {
        const char* name;
        std::function<void()> show;
        QString copied;
    };
    const Case cases[] = {
        {"warn", [&] { dialogs.warn(text); }, text},
        {"inform", [&] { dialogs.inform(text); }, text},
        {"showError", [&] { dialogs.showError(text); }, text},
        {"askYesNo", [&] { dialogs.askYesNo(text); }, text},
        {"warnWithDetails", [&] { dialogs.warnWithDetails(text, details); }, text + QStringLiteral("\n\n") + details},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        ASSERT_TRUE(whileBoxOpen(c.show, pressCopy));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied);
    }
}

// With the details shown and selected, Ctrl+C copies the selection, as Qt's box does.
TEST(MessageBoxCopyTest, ASelectionInTheDetailsIsCopiedAsItStands) {
    QtDialogs dialogs(nullptr);
    const QString details = QStringLiteral("b.jpg — причина\nc.jpg — другая причина");
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_TRUE(whileBoxOpen([&] { dialogs.warnWithDetails(QStringLiteral("text"), details); },
                             [](QMessageBox& box) {
                                 for (QAbstractButton* button : box.buttons())
                                     if (box.buttonRole(button) == QMessageBox::ActionRole) button->click();
                                 QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
                                 pressCopy(box);
                             }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), details);
}

}  // namespace
}  // namespace vm::test
