#pragma once

#include "picture/decoded_picture.h"
#include "picture/jpeg_metadata.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

namespace vm {

// The preview picture: the decoded picture at its own pixel size, or nothing. Its size follows
// every picture loaded and stays when the picture is cleared; its origin is the picture's
// top-left corner in the preview area's visible coordinates (negative while scrolled).
class Preview : public QObject {
    Q_OBJECT
public:
    const DecodedPicture& picture() const { return picture_; }
    QSize size() const { return size_; }
    int width() const { return size_.width(); }
    int height() const { return size_.height(); }
    QPoint origin() const { return origin_; }
    void setOrigin(QPoint origin);

    // Loads the picture at path, turned as its EXIF orientation says when upright; on failure
    // throws vm::Error and keeps what was shown.
    void load(const QString& path, bool upright = false);
    void clear();

    // The loaded picture's file, its metadata, and whether it was turned from how it is stored.
    const QString& sourcePath() const { return sourcePath_; }
    const JpegMetadata& metadata() const;
    bool turned() const { return turned_; }

signals:
    void changed();

private:
    DecodedPicture picture_;
    QSize size_{105, 105};
    QPoint origin_;
    QString sourcePath_;
    mutable std::optional<JpegMetadata> metadata_;  // read when first asked for
    bool turned_ = false;
};

}  // namespace vm
