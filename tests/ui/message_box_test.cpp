#include "ui/qt_dialogs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

namespace vm {
namespace {

struct Seen {
    QString title;
    QSize size;
    bool textWhole = false;
};

// Shows text in the program's error box and records how it looked before closing it.
Seen errorBoxOf(QWidget& owner, const QString& text) {
    Seen seen;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.title = box->windowTitle();
        seen.size = box->size();
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() != text) continue;
            const int needed = label->hasHeightForWidth() ? label->heightForWidth(label->width()) : 0;
            seen.textWhole = label->isVisible() && label->height() >= needed &&
                             box->rect().contains(QRect(label->mapTo(box, QPoint()), label->size()));
        }
        box->accept();
    });
    watcher.start();
    QtDialogs(&owner).showError(text);
    return seen;
}

// The box is wide enough for its title beside the window's buttons, and a long path wraps
// inside it instead of running out of the box or the screen.
TEST(MessageBox, WideEnoughForTheTitleAndLongPathsWrapInside) {
    QWidget owner;
    owner.show();
    const QString longPath = QStringLiteral("/home/user/") + QStringLiteral("Очень длинное имя папки/").repeated(12) +
                             QStringLiteral("снимок.jpg");
    const QString withoutBlanks = QString(longPath).remove(u' ');
    const QString texts[] = {
        QStringLiteral("Ошибка.Список пуст!"),
        QStringLiteral("Не удалось открыть файл \"%1\": нет такого файла или папки.").arg(longPath),
        QStringLiteral("Не удалось открыть файл \"%1\": нет прав доступа.").arg(withoutBlanks),
    };
    const QRect screen = owner.screen()->availableGeometry();
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const Seen seen = errorBoxOf(owner, text);
        EXPECT_EQ(seen.title, QStringLiteral("Vistamark"));
        EXPECT_GE(seen.size.width(), 420);
        EXPECT_LE(seen.size.width(), screen.width());
        EXPECT_LE(seen.size.height(), screen.height());
        EXPECT_TRUE(seen.textWhole);
    }
}

}  // namespace
}  // namespace vm
