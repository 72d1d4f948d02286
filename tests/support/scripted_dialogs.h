#pragma once

#include "core/dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

namespace vm::test {

// Dialogs that answer as a test tells them and record what was shown, one line per message:
// "warn: <text>", "inform: <text>", "ask: <text>", "error: <text>", "open", "save", "folder: <prompt>",
// "font".
class ScriptedDialogs : public Dialogs {
public:
    QStringList shown;
    std::deque<bool> answers;                           // askYesNo; Yes when empty
    std::deque<QString> openPaths;                      // chooseOpenPicture; cancelled when empty
    std::deque<std::optional<SaveChoice>> saveChoices;  // chooseSaveFile; cancelled when empty
    std::deque<QString> folders;                        // chooseFolder; cancelled when empty
    std::deque<std::optional<FontChoice>> fonts;        // chooseFont; cancelled when empty
    std::optional<FontChoice> lastFontInitial;          // what the font dialog opened with
    QString lastFontSample;
    std::optional<SaveChoice> lastSaveInitial;  // what the save dialog opened with
    QStringList lastFilters;
    QString lastDetails;  // the details of the last warning that had them
    // Runs while a message box is up, as a person would act then (e.g. during a batch run).
    std::function<void()> onMessage;

    void warn(const QString& text) override { record(QStringLiteral("warn: ") + text); }
    void inform(const QString& text) override { record(QStringLiteral("inform: ") + text); }
    void showError(const QString& text) override { record(QStringLiteral("error: ") + text); }
    void warnWithDetails(const QString& text, const QString& details) override {
        lastDetails = details;
        record(QStringLiteral("warn: ") + text);
    }
    bool askYesNo(const QString& text) override {
        record(QStringLiteral("ask: ") + text);
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString chooseOpenPicture(const QStringList& filters) override {
        shown << QStringLiteral("open");
        lastFilters = filters;
        return take(openPaths);
    }
    std::optional<SaveChoice> chooseSaveFile(const QStringList& filters, const SaveChoice& initial) override {
        shown << QStringLiteral("save");
        lastFilters = filters;
        lastSaveInitial = initial;
        if (saveChoices.empty() || !saveChoices.front()) {
            if (!saveChoices.empty()) saveChoices.pop_front();
            return std::nullopt;
        }
        const SaveChoice choice = *saveChoices.front();
        saveChoices.pop_front();
        return choice;
    }
    QString chooseFolder(const QString& prompt) override {
        shown << QStringLiteral("folder: ") + prompt;
        return take(folders);
    }
    std::optional<FontChoice> chooseFont(const FontChoice& initial, const QString& sample) override {
        shown << QStringLiteral("font");
        lastFontInitial = initial;
        lastFontSample = sample;
        if (fonts.empty()) return std::nullopt;
        // A copy: GCC 12 at -O3 takes a move of it for a read of uninitialised memory.
        const std::optional<FontChoice> choice = fonts.front();
        fonts.pop_front();
        return choice;  // NOLINT(performance-no-automatic-move)
    }

private:
    void record(const QString& line) {
        shown << line;
        if (onMessage) onMessage();
    }
    static QString take(std::deque<QString>& queue) {
        if (queue.empty()) return {};
        QString value = queue.front();
        queue.pop_front();
        return value;
    }
};

}  // namespace vm::test
