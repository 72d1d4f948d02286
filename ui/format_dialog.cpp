#include "ui/format_dialog.h"

#include "stamp/refresh_stamp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace vm {

FormatDialog::FormatDialog(Workspace& ws, QWidget* parent)
    : FixedDialog(parent, Kind::Dialog, QStringLiteral("Формат"), {286, 77}, 10), ws_(ws) {
    choice_ = place(new QComboBox(clientArea()), 8, 8, 275, 22);
    choice_->setEditable(true);
    choice_->setInsertPolicy(QComboBox::NoInsert);
    // The entry is chosen from the list or with the arrow keys; whatever is typed is dropped.
    choice_->lineEdit()->setReadOnly(true);
    choice_->setMaxVisibleItems(8);
    choice_->insertItem(kDateAndTimeEntry, QStringLiteral("Дата и время"));
    choice_->insertItem(kDateEntry, QStringLiteral("Дата"));

    apply_ = place(makeButton(QStringLiteral("Применить")), 104, 48, 89, 25);
    cancel_ = place(makeButton(QStringLiteral("Отменить")), 200, 48, 83, 25);
    apply_->setCursor(Qt::PointingHandCursor);
    cancel_->setCursor(Qt::PointingHandCursor);
    connect(apply_, &QPushButton::clicked, this, &FormatDialog::apply);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void FormatDialog::showEvent(QShowEvent* event) {
    // Only the code of date and time means it; any other code, none at all included, is the
    // date only, as on the stamp. What the user left here at the last opening counts for nothing.
    choice_->setCurrentIndex(ws_.session.date == kDateAndTime ? kDateAndTimeEntry : kDateEntry);
    FixedDialog::showEvent(event);
}

void FormatDialog::apply() {
    ws_.session.date = QString::number(choice_->currentIndex());
    accept();
    refreshStamp(ws_.session, ws_.regionalFormat, ws_.label);
}

}  // namespace vm
