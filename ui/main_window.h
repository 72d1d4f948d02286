#pragma once

#include "batch/batch_run.h"
#include "list/workspace.h"
#include "ui/option_dialogs.h"
#include "ui/status_panels.h"

#include <QList>
#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;

namespace vm {

class ListSplitter;
class PictureButton;
class PictureListView;
class PreviewArea;
class StatusHints;

// The program's one window: menu, toolbar, the picture list and the preview with the stamp,
// and a status bar for hints, the capture-date note and a run's progress. It owns the
// workspace and binds every control to its command.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // dialogs: the dialogs to show; the real Qt ones when none is given.
    explicit MainWindow(std::unique_ptr<Dialogs> dialogs = nullptr);
    ~MainWindow() override;

    Workspace& workspace() { return ws_; }
    BatchRun& batch() { return batch_; }
    PictureListView* listView() const { return list_; }
    PreviewArea* previewArea() const { return preview_; }
    PictureButton* startButton() const { return startButton_; }
    PictureButton* stopButton() const { return stopButton_; }
    ListSplitter* mainArea() const { return splitter_; }
    QLabel* statusPanel() const { return panels_->hintPanel(); }
    // Shown while the stamp holds the file time in place of a missing capture date.
    QLabel* dateNote() const { return panels_->dateNote(); }
    QProgressBar* progressBar() const { return panels_->progressBar(); }

    // The menu is built and attached once the session has been restored.
    void attachMenu();
    // Shows text in the status bar in place of the hint until the pointer comes to rest over a
    // control with another hint, or the user moves to another picture.
    void announce(const QString& text);
    void focusList();
    // The format, About, inscription, compression and extra options windows, made after the restore.
    void setOptionDialogs(const OptionDialogs& dialogs) { optionDialogs_ = dialogs; }
    const OptionDialogs& optionDialogs() const { return optionDialogs_; }

    // Runs when the window is asked to close, before the program is told to end.
    std::function<void()> onClose;

    // The commands the controls run; each shows what it throws in an error box.
    void addPictureFromToolbar();
    void removeSelectedPictures();
    void startBatch();
    void stopBatch();
    void saveStampedPictureAs();
    void chooseOutputFolder();
    void addPictureFromMenu();
    void addFolder();
    void saveList();
    void clearList();
    void chooseStampFont();
    void showFormatDialog();
    void showInscriptionDialog();
    void showCompressionDialog();
    void showExtraOptionsDialog();
    void openHelp();
    void openHomePage();
    void writeMail();
    void showAbout();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Runs a command from a control: an error it throws is shown in an error box and the
    // window carries on.
    void guarded(const std::function<void()>& command);
    void buildToolbar(class ToolbarStrip* strip);
    void syncRunButtons();
    void addDropped(const QList<QUrl>& urls);

    std::unique_ptr<Dialogs> dialogs_;
    Workspace ws_;
    BatchRun batch_;
    Dialogs::SaveChoice lastSave_;
    OptionDialogs optionDialogs_;
    PictureListView* list_ = nullptr;
    PreviewArea* preview_ = nullptr;
    PictureButton* startButton_ = nullptr;
    PictureButton* stopButton_ = nullptr;
    ListSplitter* splitter_ = nullptr;
    StatusPanels* panels_ = nullptr;
    StatusHints* hints_ = nullptr;
    bool exitPending_ = false;  // closed during a run: the program ends when the run returns
};

}  // namespace vm
