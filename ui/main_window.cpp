/*
 * Builds the main window and ties its controls to the commands behind them. A click, menu item or
 * list signal reaches a member function, which runs the work inside guarded() so that an error
 * ends in a box. The list, the preview, the batch run and the commands share ws_, and signals
 * bring their results back to the status bar and the buttons. After construction,
 * setOptionDialogs() must run before an option window is asked for, and attachMenu() adds the
 * menu. A close request ends the program rather than closing the window, at once or after the run
 * in progress.
 */
#include "ui/main_window.h"

#include "batch/batch_progress.h"
#include "core/error.h"
#include "core/messages.h"
#include "core/program_files.h"
#include "list/list_commands.h"
#include "list/list_drop.h"
#include "list/save_as.h"
#include "stamp/regional_format.h"
#include "ui/about_window.h"
#include "ui/choose_stamp_font.h"
#include "ui/compression_dialog.h"
#include "ui/error_report.h"
#include "ui/extra_options_dialog.h"
#include "ui/format_dialog.h"
#include "ui/help_links.h"
#include "ui/inscription_dialog.h"
#include "ui/list_splitter.h"
#include "ui/menu_look.h"
#include "ui/picture_list_view.h"
#include "ui/preview_area.h"
#include "ui/program_icons.h"
#include "ui/qt_dialogs.h"
#include "ui/status_hints.h"
#include "ui/status_panels.h"
#include "ui/toolbar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace vm {

MainWindow::MainWindow(std::unique_ptr<Dialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>(this)), batch_(ws_) {
    // ws_ gets a plain pointer while dialogs_ keeps the ownership. Members are destroyed in
    // reverse order of declaration, so with dialogs_ declared first the dialogs outlive both ws_
    // and batch_.
    ws_.dialogs = dialogs_.get();
    setWindowTitle(kProgramTitle);
    setWindowIcon(programIcon());
    setMinimumSize(733, 550);
    resize(736, 555);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(210, 210, 210));
    setPalette(pal);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new ToolbarStrip(central);
    buildToolbar(strip);
    column->addWidget(strip);

    auto* listBox = new QGroupBox(QStringLiteral("Список"));
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(5, listLayout->contentsMargins().top(), 5, 5);
    list_ = new PictureListView(listBox);
    list_->setModel(&ws_.list);
    // This must follow setModel(), which gives a Qt item view a fresh selection model of its own.
    // With the workspace's one set instead, the commands and the view work on the same selection.
    list_->setSelectionModel(ws_.list.selectionModel());
    list_->setStatusTip(QStringLiteral("Список картинок..."));
    listLayout->addWidget(list_);
    auto* previewBox = new QGroupBox(QStringLiteral("Изображение"));
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->setContentsMargins(0, previewLayout->contentsMargins().top(), 0, 0);
    preview_ = new PreviewArea(ws_, previewBox);
    previewLayout->addWidget(preview_);
    // In a window 736 pixels wide the list starts with 305, the bar takes 5 and the preview gets
    // the remaining 426.
    splitter_ = new ListSplitter(listBox, previewBox, 305, central);
    column->addWidget(splitter_, 1);
    setCentralWidget(central);

    statusBar()->setSizeGripEnabled(false);
    panels_ = new StatusPanels(statusBar());
    statusBar()->addWidget(panels_, 1);
    hints_ = new StatusHints(this);
    connect(hints_, &StatusHints::hintChanged, statusPanel(), &QLabel::setText);
    connect(&batch_, &BatchRun::progressed, this, [this](int done, int total, qint64 elapsedMs) {
        QProgressBar* progress = progressBar();
        // The range goes before the value, because QProgressBar ignores a value outside its
        // present range: 40 of 50 would be lost while the maximum was still 10 from an earlier
        // run.
        progress->setRange(0, total);
        progress->setValue(done);
        progress->setFormat(batchProgressText(done, total, elapsedMs));
        progress->show();
    });
    // Until the pointer rests over another hint or the user moves to another picture.
    connect(&batch_, &BatchRun::encodedWhole, hints_, &StatusHints::announce);
    // For as long as a picture is shown whose stamp holds the file time in place of the capture
    // date asked for.
    connect(&ws_.label, &StampLabel::changed, this, [this] { dateNote()->setVisible(ws_.label.captureDateMissing()); });

    connect(list_, &PictureListView::userMoved, this, [this] {
        // What was said in place of the hint was about the picture the user leaves.
        hints_->dismiss();
        guarded([this] { showCurrentEntry(ws_); });
    });
    connect(list_, &PictureListView::deletePressed, this, &MainWindow::removeSelectedPictures);
    // Queued: the program that the drop came from is told it is done before the pictures load.
    connect(list_, &PictureListView::dropped, this, &MainWindow::addDropped, Qt::QueuedConnection);
    connect(list_, &PictureListView::dropRefused, this, [this] { hints_->announce(message::kDropIgnored); });
    connect(&batch_, &BatchRun::runningChanged, this, &MainWindow::syncRunButtons);
    // No runningChanged has come yet, so the first state is set by hand: Start shown, Stop and the
    // progress bar hidden. It needs the toolbar buttons and panels_ to exist already.
    syncRunButtons();
}

// Left to the base class, the central widget would be deleted only after the members, and the list
// view would by then be attached to a model that is gone.
MainWindow::~MainWindow() {
    // The views go before the workspace they show.
    delete takeCentralWidget();
}

void MainWindow::buildToolbar(ToolbarStrip* strip) {
    auto add = [&](const char* word, const char* hint, void (MainWindow::*handler)()) {
        PictureButton* button = strip->addButton(QString::fromUtf8(word), QString::fromUtf8(hint));
        if (handler) connect(button, &QAbstractButton::clicked, this, handler);
        return button;
    };
    add("Добавить", "Добавить картинки...", &MainWindow::addPictureFromToolbar);
    add("Удалить", "Удалить выбранные картинки...", &MainWindow::removeSelectedPictures);
    add("Шрифт", "Настроить параметры шрифта...", &MainWindow::chooseStampFont);
    add("Формат", "Выбрать ориентацию...", &MainWindow::showFormatDialog);
    startButton_ = add("Начать", "Начать процесс преобразования...", &MainWindow::startBatch);
    add("О проекте", "Информация о программе...", &MainWindow::showAbout);
    // Stop stands after About whenever it is shown.
    stopButton_ = add("Стоп", "Остановить процесс...", &MainWindow::stopBatch);
}

// Call this once: menuBar() creates the bar at its first use, and a second call would append the
// same menus again.
void MainWindow::attachMenu() {
    QMenuBar* bar = menuBar();
    auto menu = [&](const char* title) { return bar->addMenu(QString::fromUtf8(title)); };
    auto item = [&](QMenu* m, const char* caption, void (MainWindow::*handler)()) {
        QAction* action = m->addAction(QString::fromUtf8(caption));
        if (handler) connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = menu("Файл");
    // Its Latin C is the one access key among the captions.
    item(file, "&Cохранить как...", &MainWindow::saveStampedPictureAs);
    item(file, "Выбрать папку для сохранения картинок", &MainWindow::chooseOutputFolder);
    QMenu* add = menu("Добавить");
    item(add, "Файл", &MainWindow::addPictureFromMenu);
    item(add, "Папку", &MainWindow::addFolder);
    QMenu* list = menu("Список");
    item(list, "Сохранить список", &MainWindow::saveList);
    item(list, "Очистить список", &MainWindow::clearList);
    QMenu* settings = menu("Настройки");
    item(settings, "Шрифт", &MainWindow::chooseStampFont);
    item(settings, "Формат", &MainWindow::showFormatDialog);
    item(settings, "Надпись", &MainWindow::showInscriptionDialog);
    item(settings, "Сжатие", &MainWindow::showCompressionDialog);
    item(settings, "Дополнительно...", &MainWindow::showExtraOptionsDialog);
    QMenu* help = menu("Справка");
    QAction* helpItem = item(help, "Помощь ", &MainWindow::openHelp);
    helpItem->setShortcut(QKeySequence(Qt::Key_F1));
    helpItem->setShortcutContext(Qt::WindowShortcut);
    item(help, "Домашняя страница", &MainWindow::openHomePage);
    item(help, "Написать письмо", &MainWindow::writeMail);
    item(help, "О программе", &MainWindow::showAbout);
    applyMenuLook(bar);
}

void MainWindow::announce(const QString& text) {
    hints_->announce(text);
}

void MainWindow::focusList() {
    list_->setFocus(Qt::OtherFocusReason);
}

// Qt does not support exceptions that pass through its event loop, so they are stopped here. Only
// types derived from std::exception are caught. The command runs before guarded() returns, which
// lets callers capture their locals by reference.
void MainWindow::guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        dialogs_->showError(errorReportText(errorMessage(error)));
    }
}

void MainWindow::addPictureFromToolbar() {
    guarded([this] { addPicture(ws_, AddTrigger::Toolbar); });
}
void MainWindow::removeSelectedPictures() {
    guarded([this] { removeSelected(ws_); });
}
void MainWindow::startBatch() {
    // The call lasts as long as the run, and a close request can arrive meanwhile and set
    // exitPending_. An error thrown by the run stops inside guarded(), so the check below is
    // reached in that case too.
    guarded([this] { batch_.startBatch(); });
    // A close during the run ended it after the picture in progress.
    if (exitPending_) QCoreApplication::exit(0);
}
void MainWindow::stopBatch() {
    guarded([this] { batch_.stopBatch(); });
}
void MainWindow::chooseOutputFolder() {
    guarded([this] { batch_.chooseOutputFolder(); });
}
void MainWindow::addPictureFromMenu() {
    guarded([this] { addPicture(ws_, AddTrigger::Menu); });
}
void MainWindow::addFolder() {
    // The vm:: is needed here and in the commands like it: inside the class the plain name finds
    // the member, which takes no arguments, and the search stops there.
    guarded([this] { vm::addFolder(ws_); });
}
void MainWindow::saveList() {
    guarded([this] { vm::saveList(ws_); });
}
void MainWindow::clearList() {
    guarded([this] { vm::clearList(ws_); });
}
void MainWindow::chooseStampFont() {
    guarded([this] { vm::chooseStampFont(ws_); });
}
// Each window is modal: one opened between two pictures of a run holds the run until it closes.
void MainWindow::showFormatDialog() {
    // optionDialogs_ holds pointers to windows made elsewhere, so setOptionDialogs() must have
    // stored them before this command or its neighbours run.
    guarded([this] { optionDialogs_.format->runModal(); });
}
void MainWindow::showInscriptionDialog() {
    guarded([this] { optionDialogs_.inscription->runModal(); });
}
void MainWindow::showCompressionDialog() {
    guarded([this] { optionDialogs_.compression->showModal(); });
}
void MainWindow::showExtraOptionsDialog() {
    // showModal() sets the controls from the session first; the inherited runModal() would show
    // whatever was left in them at the last opening.
    guarded([this] { optionDialogs_.extra->showModal(); });
}
void MainWindow::showAbout() {
    guarded([this] { optionDialogs_.about->runModal(); });
}
void MainWindow::openHelp() {
    guarded([this] { vm::openHelp(*dialogs_, ws_.programFolder); });
}
void MainWindow::openHomePage() {
    guarded([this] { vm::openHomePage(*dialogs_); });
}
void MainWindow::writeMail() {
    guarded([this] { openMailLink(*dialogs_); });
}

void MainWindow::saveStampedPictureAs() {
    guarded([this] {
        const QString note = vm::saveStampedPictureAs(ws_, lastSave_);
        if (!note.isEmpty()) hints_->announce(note);
    });
}

void MainWindow::addDropped(const QList<QUrl>& urls) {
    guarded([&] {
        const DropOutcome outcome = dropOnList(ws_, urls);
        // One drop can have both ignored items and a failure. The hint is announced first because
        // the throw leaves the lambda; guarded() then shows the failure in an error box.
        if (outcome.ignored > 0) hints_->announce(message::kDropIgnored);
        if (!outcome.firstFailure.isEmpty()) throw Error(outcome.firstFailure);
    });
}

void MainWindow::syncRunButtons() {
    // The progress goes with the run.
    const bool running = batch_.isRunning();
    if (!running) progressBar()->hide();
    // Start and Stop trade places, so exactly one of them is set visible at a time.
    startButton_->setVisible(!running);
    stopButton_->setVisible(running);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window stays up until the program ends; a run in progress finishes first.
    event->ignore();
    // This can run more than once: the window stays open while a run finishes, and each further
    // request to close comes through here again.
    if (onClose) onClose();
    // A run in progress ends once the picture in progress is written whole; the program ends
    // when the run has returned.
    if (batch_.isRunning()) {
        // Set before the stop is asked for, so that startBatch() finds it whenever the run returns
        // and ends the program there.
        exitPending_ = true;
        batch_.stopForExit();
        return;
    }
    // exit() rather than quit(): quit() would ask every window to close again.
    QCoreApplication::exit(0);
}

void MainWindow::changeEvent(QEvent* event) {
    // Only the stored format is replaced; a stamp refreshed later is given the new one, since
    // refreshStamp() receives ws_.regionalFormat at each call.
    if (event->type() == QEvent::LocaleChange) ws_.regionalFormat = RegionalFormat::fromLocale(QLocale::system());
    QMainWindow::changeEvent(event);
}

}  // namespace vm
