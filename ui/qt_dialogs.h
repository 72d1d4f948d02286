#pragma once

#include "core/dialogs.h"

class QTranslator;
class QWidget;

namespace vm {

// The dialogs a person sees: Qt's message boxes and file dialogs and the stamp's font dialog,
// owned by the main window and captioned with the program's title.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner) : owner_(owner) {}

    void warn(const QString& text) override;
    void inform(const QString& text) override;
    bool askYesNo(const QString& text) override;
    void showError(const QString& text) override;
    void warnWithDetails(const QString& text, const QString& details) override;
    QString chooseOpenPicture(const QStringList& filters) override;
    std::optional<SaveChoice> chooseSaveFile(const QStringList& filters, const SaveChoice& initial) override;
    QString chooseFolder(const QString& prompt) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial, const QString& sample) override;

private:
    QWidget* owner_;
};

// Qt's own texts (the buttons of message boxes, the file and colour dialogs) in Russian like the
// program's, whatever language the desktop speaks: loads Qt's Russian translation into
// translator and installs it. False when the translation is not on the machine.
bool installRussianQtTexts(QTranslator& translator);

}  // namespace vm
