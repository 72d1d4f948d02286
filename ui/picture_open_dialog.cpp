/*
 * A file dialog for opening one existing file, with a preview of the highlighted picture beside
 * the list. The constructor arranges Qt's own dialog widgets and wires two paths: a chosen name
 * filter goes through applyPatterns to the file system model, and a highlighted path waits in
 * pendingPreview_ until previewDelay_ runs out and showPreview decodes it. chosenPath gives the
 * result.
 */
#include "ui/picture_open_dialog.h"

#include "picture/picture_loader.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>

namespace vm {

namespace {

constexpr int kPreviewSide = 200;

// "All (*.jpg;*.jpeg;*.bmp;)" -> "*.[jJ][pP][gG]", ... : the file system model matches
// patterns split at blanks and by letter case, so each letter gets both cases.
QStringList patternsOf(const QString& filter) {
    QString inner = filter;
    const qsizetype open = filter.lastIndexOf(u'(');
    // The length leaves out both brackets. A filter that does not end in a bracket pair is taken
    // whole as the pattern list.
    if (open >= 0 && filter.endsWith(u')')) inner = filter.mid(open + 1, filter.size() - open - 2);
    QStringList patterns;
    // SkipEmptyParts drops the empty piece after a trailing ";", which would otherwise become an
    // empty pattern.
    for (const QString& part : inner.split(QRegularExpression(QStringLiteral("[; ]")), Qt::SkipEmptyParts)) {
        QString pattern;
        for (const QChar c : part) {
            if (c.isLetter())
                pattern += u'[' + c.toLower() + c.toUpper() + u']';
            else
                pattern += c;
        }
        patterns.append(pattern);
    }
    return patterns;
}

}  // namespace

PictureOpenDialog::PictureOpenDialog(QWidget* parent, const QStringList& filters) : QFileDialog(parent) {
    // Comes first because the grid layout and the file system model used below exist only in Qt's
    // own dialog, not in the native one.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters(filters);

    preview_ = new QLabel(this);
    preview_->setFixedSize(kPreviewSide, kPreviewSide);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(preview_, 1, grid->columnCount(), grid->rowCount() - 1, 1);

    connect(this, &QFileDialog::filterSelected, this, &PictureOpenDialog::applyPatterns);
    // A photograph takes a moment to decode: wait until the highlight rests on a file.
    previewDelay_.setSingleShot(true);
    // Each change of highlight restarts the wait: moves at 0 and 100 ms lead to a single decode at
    // 250 ms, of the latest path.
    previewDelay_.setInterval(150);
    connect(&previewDelay_, &QTimer::timeout, this, [this] { showPreview(pendingPreview_); });
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
        preview_->clear();
        pendingPreview_ = path;
        previewDelay_.start();
    });
    if (!filters.isEmpty()) {
        selectNameFilter(filters.constFirst());
        // filterSelected reports only the user's choice, so the initial filter is applied by hand,
        // after selectNameFilter has set the dialog's own patterns.
        applyPatterns(filters.constFirst());
    }
}

QString PictureOpenDialog::chosenPath() const {
    const QStringList files = selectedFiles();
    // Empty when nothing is selected, so callers can test for that.
    return files.isEmpty() ? QString() : files.constFirst();
}

void PictureOpenDialog::applyPatterns(const QString& filter) {
    if (auto* model = findChild<QFileSystemModel*>()) model->setNameFilters(patternsOf(filter));
}

void PictureOpenDialog::showPreview(const QString& path) {
    // Folders can be highlighted too; they leave the preview blank.
    if (!QFileInfo(path).isFile()) return;
    try {
        const QImage picture = loadPicture(path).pixels();
        preview_->setPixmap(QPixmap::fromImage(
            picture.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } catch (const std::exception&) {
        // A file that is no picture simply shows no preview.
    }
}

}  // namespace vm
