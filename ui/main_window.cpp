#include "ui/main_window.h"

#include "core/error.h"
#include "list/list_commands.h"
#include "stamp/regional_format.h"
#include "list/save_as.h"
#include "ui/error_report.h"
#include "ui/help_links.h"
#include "ui/picture_list_view.h"
#include "ui/preview_area.h"
#include "ui/qt_dialogs.h"
#include "ui/toolbar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace vm {

namespace {
// Stop and Start follow the run through this tick; it runs only while they may be out of step,
// so an idle window does not wake up.
constexpr int kRunButtonsTickMs = 15;
}  // namespace

MainWindow::MainWindow(std::unique_ptr<Dialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>(this)), batch_(ws_) {
    ws_.dialogs = dialogs_.get();
    setWindowTitle(QString::fromLatin1(kProgramTitle));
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

    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setHandleWidth(5);
    // The list may collapse; the preview keeps at least 30 pixels. The width changes on release.
    splitter->setOpaqueResize(false);
    auto* listBox = new QGroupBox(QStringLiteral("Список"), splitter);
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(5, listLayout->contentsMargins().top(), 5, 5);
    list_ = new PictureListView(listBox);
    list_->setModel(&ws_.list);
    list_->setSelectionModel(ws_.list.selectionModel());
    list_->setStatusTip(QStringLiteral("Список картинок..."));
    listLayout->addWidget(list_);
    auto* previewBox = new QGroupBox(QStringLiteral("Изображение"), splitter);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->setContentsMargins(0, previewLayout->contentsMargins().top(), 0, 0);
    preview_ = new PreviewArea(ws_, previewBox);
    previewLayout->addWidget(preview_);
    splitter->addWidget(listBox);
    splitter->addWidget(previewBox);
    listBox->setMinimumWidth(30);
    previewBox->setMinimumWidth(30);
    splitter->setCollapsible(0, true);
    splitter->setCollapsible(1, false);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({305, 426});
    column->addWidget(splitter, 1);
    setCentralWidget(central);

    statusBar()->setFixedHeight(19);
    statusBar()->setSizeGripEnabled(false);

    connect(list_, &PictureListView::userMoved, this, [this] { guarded([this] { ShowCurrentEntry(ws_); }); });
    connect(list_, &PictureListView::deletePressed, this, &MainWindow::SpeedButton2Click);
    connect(&batch_, &BatchRun::buttonsChanged, this, &MainWindow::syncRunButtons);
    timer1_.setInterval(kRunButtonsTickMs);
    connect(&timer1_, &QTimer::timeout, this, &MainWindow::RunButtonsTick);
    syncRunButtons();
}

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
    add("Добавить", "Добавить картинки...", &MainWindow::SpeedButton1Click);
    add("Удалить", "Удалить выбранные картинки...", &MainWindow::SpeedButton2Click);
    add("Шрифт", "Настроить параметры шрифта...", nullptr);
    add("Формат", "Выбрать ориентацию...", nullptr);
    startButton_ = add("Начать", "Начать процесс преобразования...", &MainWindow::SpeedButton8Click);
    add("О проекте", "Информация о программе...", nullptr);
    // Stop stands after About whenever it is shown.
    stopButton_ = add("Стоп", "Остановить процесс...", &MainWindow::SpeedButton7Click);
}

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
    item(file, "&Cохранить как...", &MainWindow::C1Click);
    item(file, "Выбрать папку для сохранения картинок", &MainWindow::N17Click);
    QMenu* add = menu("Добавить");
    item(add, "Файл", &MainWindow::N3Click);
    item(add, "Папку", &MainWindow::N4Click);
    QMenu* list = menu("Список");
    item(list, "Сохранить список", &MainWindow::N6Click);
    item(list, "Очистить список", &MainWindow::N7Click);
    QMenu* settings = menu("Настройки");
    item(settings, "Шрифт", nullptr);
    item(settings, "Формат", nullptr);
    item(settings, "Надпись", nullptr);
    item(settings, "Сжатие", nullptr);
    QMenu* help = menu("Справка");
    QAction* helpItem = item(help, "Помощь ", &MainWindow::N16Click);
    helpItem->setShortcut(QKeySequence(Qt::Key_F1));
    helpItem->setShortcutContext(Qt::WindowShortcut);
    item(help, "Домашняя страница", &MainWindow::N18Click);
    item(help, "Написать письмо", &MainWindow::N19Click);
    item(help, "О программе", nullptr);
}

void MainWindow::focusList() {
    list_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const Error& error) {
        dialogs_->showError(ErrorReportText(error.message()));
    } catch (const std::exception& error) {
        dialogs_->showError(ErrorReportText(QString::fromLocal8Bit(error.what())));
    }
}

void MainWindow::SpeedButton1Click() { guarded([this] { AddPicture(ws_, AddTrigger::Toolbar); }); }
void MainWindow::SpeedButton2Click() { guarded([this] { RemoveSelected(ws_); }); }
void MainWindow::SpeedButton8Click() {
    ++runDepth_;
    guarded([this] { batch_.StartBatch(); });
    --runDepth_;
    if (exitPending_ && runDepth_ == 0) QCoreApplication::exit(0);
}
void MainWindow::SpeedButton7Click() { guarded([this] { batch_.StopBatch(); }); }
void MainWindow::N17Click() { guarded([this] { batch_.ChooseOutputFolder(); }); }
void MainWindow::N3Click() { guarded([this] { AddPicture(ws_, AddTrigger::Menu); }); }
void MainWindow::N4Click() { guarded([this] { AddFolder(ws_); }); }
void MainWindow::N6Click() { guarded([this] { SaveList(ws_); }); }
void MainWindow::N7Click() { guarded([this] { ClearList(ws_); }); }
void MainWindow::N16Click() { guarded([this] { OpenHelp(*dialogs_, ws_.session.ProgramFolder); }); }
void MainWindow::N18Click() { guarded([] { OpenHomePage(); }); }
void MainWindow::N19Click() { guarded([] { OpenMailLink(); }); }

void MainWindow::C1Click() {
    guarded([this] {
        SaveStampedPictureAs(*dialogs_, ws_.list.count() == 0, lastSave_, ws_.label, ws_.preview, ws_.session.Level);
    });
}

void MainWindow::RunButtonsTick() {
    batch_.RunButtonsTick();
    syncRunButtons();
}

void MainWindow::syncRunButtons() {
    startButton_->setVisible(batch_.startVisible());
    stopButton_->setVisible(batch_.stopVisible());
    const bool idle = batch_.startVisible() && !batch_.stopVisible() && !ws_.session.Running;
    if (idle) timer1_.stop();
    else if (!timer1_.isActive()) timer1_.start();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window stays up until the program ends; a run in progress finishes first.
    event->ignore();
    if (onClose) onClose();
    // A run in progress finishes first, with its dialogs working: ending the event loop now
    // would close every dialog it opens at once.
    if (runDepth_ > 0) {
        exitPending_ = true;
        return;
    }
    // exit() rather than quit(): quit() would ask every window to close again.
    QCoreApplication::exit(0);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) SetCurrentRegionalFormat(RegionalFormat::fromLocale(QLocale::system()));
    QMainWindow::changeEvent(event);
}

}  // namespace vm
