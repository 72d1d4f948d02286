#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

namespace vm {

// The preview picture: the decoded picture at its own pixel size, or nothing. Its size follows
// every picture loaded and stays when the picture is cleared; its origin is the picture's
// top-left corner in the preview area's visible coordinates (negative while scrolled).
class Preview : public QObject {
    Q_OBJECT
public:
    const QImage& picture() const { return picture_; }
    QSize size() const { return size_; }
    int width() const { return size_.width(); }
    int height() const { return size_.height(); }
    QPoint origin() const { return origin_; }
    void setOrigin(QPoint origin);

    // Loads the picture at path; on failure throws vm::Error and keeps what was shown.
    void load(const QString& path);
    void clear();

signals:
    void changed();

private:
    QImage picture_;
    QSize size_{105, 105};
    QPoint origin_;
};

}  // namespace vm
