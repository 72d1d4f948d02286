#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vm {

// Every question, message and file chooser the program shows goes through this interface.
// The main window owns the real one (Qt's dialogs, captioned with the program's title);
// tests give a scripted one, so every command runs without a person.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void warn(const QString& text) = 0;       // warning icon, OK
    virtual void inform(const QString& text) = 0;     // information icon, OK
    virtual bool askYesNo(const QString& text) = 0;   // question icon, Yes (default) and No
    virtual void showError(const QString& text) = 0;  // error icon, OK
    // Warning icon, OK, and details the user can unfold: for reports too long for the box.
    virtual void warnWithDetails(const QString& text, const QString& details) = 0;

    // A file-open dialog with a picture preview; one file; the first filter preselected.
    // Returns the empty text when cancelled.
    virtual QString chooseOpenPicture(const QStringList& filters) = 0;

    struct SaveChoice {
        QString path;
        int type = 1;  // 1-based index into the filters
    };
    // A file-save dialog that opens with the given type and name and never asks before
    // replacing a file. Returns nothing when cancelled.
    virtual std::optional<SaveChoice> chooseSaveFile(const QStringList& filters, const SaveChoice& initial) = 0;

    // A folder chooser with the prompt as its title. Returns the empty text when cancelled.
    virtual QString chooseFolder(const QString& prompt) = 0;

    // A font as the font dialog offers it.
    struct FontChoice {
        QString face;
        int points = 8;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        int color = 0;  // 0x00BBGGRR, as the settings store it
    };
    // The font dialog, opened on initial, with sample drawn in the font being chosen.
    // Returns nothing when cancelled.
    virtual std::optional<FontChoice> chooseFont(const FontChoice& initial, const QString& sample) = 0;
};

}  // namespace vm
