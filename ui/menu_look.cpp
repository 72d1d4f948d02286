/*
 * Dresses a finished menu bar: one style object and one font go to the bar and its drop-downs, and
 * items whose caption is in a fixed table get an icon. The caption is the only link between an
 * item and its picture, so the menu must be filled before applyMenuLook runs. Key handling is
 * attached last, through a MenuKeys object that belongs to the bar.
 */
#include "ui/menu_look.h"

#include "ui/menu_keys.h"
#include "ui/menu_style.h"
#include "ui/svg_picture.h"

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

namespace vm {

namespace {

// Each drop-down item's caption and the name of its icon. The floppy disk serves two items.
QString iconForCaption(QString caption) {
    // Captions must match to the character, trailing blank included, once the "&" marks are gone.
    // A renamed menu item therefore loses its icon until its entry here is renamed too.
    static const QHash<QString, QString> kIcons{
        {QStringLiteral("Cохранить как..."), QStringLiteral("save")},
        {QStringLiteral("Выбрать папку для сохранения картинок"), QStringLiteral("output_folder")},
        {QStringLiteral("Файл"), QStringLiteral("add_file")},
        {QStringLiteral("Папку"), QStringLiteral("add_folder")},
        {QStringLiteral("Сохранить список"), QStringLiteral("save")},
        {QStringLiteral("Очистить список"), QStringLiteral("clear_list")},
        {QStringLiteral("Шрифт"), QStringLiteral("font")},
        {QStringLiteral("Формат"), QStringLiteral("format")},
        {QStringLiteral("Надпись"), QStringLiteral("inscription")},
        {QStringLiteral("Сжатие"), QStringLiteral("compression")},
        {QStringLiteral("Дополнительно..."), QStringLiteral("extra_options")},
        {QStringLiteral("Помощь "), QStringLiteral("help")},
        {QStringLiteral("Домашняя страница"), QStringLiteral("home_page")},
        {QStringLiteral("Написать письмо"), QStringLiteral("write_mail")},
        {QStringLiteral("О программе"), QStringLiteral("about")},
    };
    return kIcons.value(caption.remove(u'&'));
}

QIcon menuIcon(const QString& name) {
    return QIcon(QPixmap::fromImage(renderWindowPicture(QStringLiteral("menu_") + name, 16, 16)));
}

}  // namespace

void applyMenuLook(QMenuBar* bar) {
    // QWidget::setStyle takes no ownership, so the bar is made the parent and deletes the style
    // that it shares with the drop-downs.
    auto* style = new MenuStyle;
    style->setParent(bar);
    const QFont font = QApplication::font("QMenu");
    bar->setStyle(style);
    bar->setFont(font);
    for (QAction* title : bar->actions()) {
        QMenu* menu = title->menu();
        if (!menu) continue;
        menu->setStyle(style);
        menu->setFont(font);
        // Only the direct items of a drop-down are visited, not those of a nested menu.
        for (QAction* item : menu->actions()) {
            const QString icon = iconForCaption(item->text());
            if (icon.isEmpty()) continue;
            item->setIcon(menuIcon(icon));
            // Some desktops hide menu icons; these are part of the program's look.
            item->setIconVisibleInMenu(true);
        }
    }
    new MenuKeys(bar);
}

}  // namespace vm
