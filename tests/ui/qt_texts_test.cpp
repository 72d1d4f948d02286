#include "ui/qt_dialogs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace vm {
namespace {

QStringList labelsOf(const QWidget& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    return texts;
}

// Qt's own message box buttons, file dialog and colour dialog speak Russian like the program's
// texts, whatever the locale: the tests run under C.UTF-8, where Qt would speak English.
TEST(QtTexts, QtsOwnDialogsSpeakRussianWhateverTheLocale) {
    ASSERT_EQ(QLocale::system().language(), QLocale::C);
    QTranslator translator;
    ASSERT_TRUE(installRussianQtTexts(translator));
    struct Uninstall {
        QTranslator& translator;
        ~Uninstall() { QApplication::removeTranslator(&translator); }
    } uninstall{translator};

    QMessageBox box(QMessageBox::Question, QStringLiteral("Vistamark"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));  // the Russian word is the same

    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_TRUE(labelsOf(files).contains(QStringLiteral("&Имя файла:"))) << labelsOf(files).join(u'|').toStdString();
    EXPECT_TRUE(labelsOf(files).contains(QStringLiteral("Типы файлов:")));

    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_EQ(colours.windowTitle(), QStringLiteral("Выбор цвета"));
    EXPECT_TRUE(labelsOf(colours).contains(QStringLiteral("&Красный:")));
}

}  // namespace
}  // namespace vm
