#pragma once

#include <QFileDialog>
#include <QTimer>

class QLabel;

namespace vm {

// A file-open dialog for one picture with a preview pane beside the file list. Its filters
// may list several patterns joined by ";", as "All (*.jpg;*.jpeg;*.bmp;)"; they match in any
// letter case.
class PictureOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    PictureOpenDialog(QWidget* parent, const QStringList& filters);
    QString chosenPath() const;

private:
    void applyPatterns(const QString& filter);
    void showPreview(const QString& path);

    QLabel* preview_;
    QTimer previewDelay_;
    QString pendingPreview_;
};

}  // namespace vm
