/*
 * Lets the user edit the inscription kept in session.text. The constructor lays out the
 * explanation and fills the field once; apply() alone writes the field back, so leaving by the
 * close box keeps the session and the stamp as they were.
 */
#include "ui/inscription_dialog.h"

#include "stamp/refresh_stamp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace vm {

InscriptionDialog::InscriptionDialog(Workspace& ws, QWidget* parent)
    : FixedDialog(parent, Kind::ToolWindow, QStringLiteral("Надпись"), {335, 113}, 5), ws_(ws) {
    // One sentence over three lines.
    struct Line {
        const char* text;
        int x, y, width;
    };
    const Line lines[] = {
        {"Введенный в этом поле текст будет отображаться ", 1, 0, 334},
        {"после даты на фотографии.Если вы не хотите что-", 0, 15, 332},
        {"бы текст отображался,просто очистите поле.", 0, 29, 296},
    };
    for (const Line& line : lines) {
        auto* label = new QLabel(QString::fromUtf8(line.text), clientArea());
        label->setFont(designFont(QStringLiteral("MS Sans Serif"), 10));
        placeLabel(label, line.x, line.y, line.width, 16);
    }

    field_ = place(new QLineEdit(clientArea()), 6, 56, 325, 21);
    // QLineEdit holds 32767 characters unless told otherwise and cuts what setText() gives it, so
    // the limit is raised before the text goes in.
    field_->setMaxLength(std::numeric_limits<int>::max());
    field_->setText(ws_.session.text);

    apply_ = place(makeButton(QStringLiteral("Применить")), 232, 88, 99, 25);
    connect(apply_, &QPushButton::clicked, this, &InscriptionDialog::apply);
}

void InscriptionDialog::apply() {
    ws_.session.text = field_->text();
    accept();
    refreshStamp(ws_.session, ws_.regionalFormat, ws_.label);
}

}  // namespace vm
