#include "ui/qt_dialogs.h"

#include "core/program_files.h"

#include "ui/picture_open_dialog.h"
#include "ui/stamp_font_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace vm {

namespace {

// Wide enough for the window manager to show the title whole beside its buttons, and for a
// message with a long path to wrap into a few lines instead of a tall narrow column.
constexpr int kMessageBoxMinWidth = 420;

// Ctrl+C copies what the box says, and its details after a blank line, so that a long account
// of what went wrong can be pasted into a mail or a note. A selection in the shown details is
// copied as it stands.
class CopyableMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QMessageBox::keyPressEvent(event);
        if (event->isAccepted() || !event->matches(QKeySequence::Copy)) return;
        QString copied = text();
        if (!detailedText().isEmpty()) copied += QStringLiteral("\n\n") + detailedText();
        QApplication::clipboard()->setText(copied);
        event->accept();
    }
};

int showBox(QWidget* owner, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton, const QString& details = {}) {
    CopyableMessageBox box(icon, kProgramTitle, text, buttons, owner);
    box.setDefaultButton(defaultButton);
    if (!details.isEmpty()) box.setDetailedText(details);
    // The box sizes itself to its layout's minimum width on every show, so the width is asked
    // for there: a spacer across the bottom row.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(kMessageBoxMinWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box.exec();
}

}  // namespace

void QtDialogs::warn(const QString& text) {
    showBox(owner_, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::inform(const QString& text) {
    showBox(owner_, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::askYesNo(const QString& text) {
    return showBox(owner_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

void QtDialogs::showError(const QString& text) {
    showBox(owner_, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::warnWithDetails(const QString& text, const QString& details) {
    showBox(owner_, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok, details);
}

QString QtDialogs::chooseOpenPicture(const QStringList& filters) {
    PictureOpenDialog dialog(owner_, filters);
    return dialog.exec() == QDialog::Accepted ? dialog.chosenPath() : QString();
}

std::optional<Dialogs::SaveChoice> QtDialogs::chooseSaveFile(const QStringList& filters, const SaveChoice& initial) {
    QFileDialog dialog(owner_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (initial.type >= 1 && initial.type <= filters.size()) dialog.selectNameFilter(filters[initial.type - 1]);
    if (!initial.path.isEmpty()) dialog.selectFile(initial.path);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return SaveChoice{dialog.selectedFiles().constFirst(),
                      static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

QString QtDialogs::chooseFolder(const QString& prompt) {
    QString folder = QFileDialog::getExistingDirectory(owner_, prompt, QDir::homePath(),
                                                       QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // A chosen root folder joins names as "//name", which the file system takes as "/name".
    return folder;
}

std::optional<Dialogs::FontChoice> QtDialogs::chooseFont(const FontChoice& initial, const QString& sample) {
    StampFontDialog dialog(owner_, initial, sample);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

bool installRussianQtTexts(QTranslator& translator) {
    if (!translator.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
    return QApplication::installTranslator(&translator);
}

}  // namespace vm
