#pragma once

#include "core/dialogs.h"

#include <QStringList>

namespace vm::bench {

// Dialogs that answer at once, so that a batch run's closing message does not wait for a
// person. Messages are kept, so that a run that ended with a warning is seen as failed.
class InstantDialogs : public Dialogs {
public:
    QStringList messages;
    QString folder;  // what every folder chooser picks

    void warn(const QString& text) override { messages << text; }
    void inform(const QString& text) override { messages << text; }
    void showError(const QString& text) override { messages << text; }
    void warnWithDetails(const QString& text, const QString&) override { messages << text; }
    bool askYesNo(const QString& text) override {
        messages << text;
        return true;
    }
    QString chooseOpenPicture(const QStringList&) override { return {}; }
    std::optional<SaveChoice> chooseSaveFile(const QStringList&, const SaveChoice&) override { return {}; }
    QString chooseFolder(const QString&) override { return folder; }
    std::optional<FontChoice> chooseFont(const FontChoice&, const QString&) override { return {}; }
};

}  // namespace vm::bench
