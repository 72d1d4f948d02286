#pragma once

#include "core/session_state.h"
#include "picture/decoded_picture.h"
#include "picture/jpeg_splice.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace vm {

// The file a whole preview picture was decoded from, as it was then: a picture saved from the
// window is taken from the preview when its file still holds the same bytes, instead of being
// decoded a second time.
struct ShownFile {
    QString path;
    int orientation = 1;  // as the picture was turned upright
    qsizetype size = 0;
    size_t contentHash = 0;
};

// The hash ShownFile keeps of a file's bytes.
size_t contentHashOf(const QByteArray& bytes);

// A whole picture shown and the file it was decoded from.
struct ShownPixels {
    ShownFile file;
    DecodedPicture picture;
};

// What the preview holds of a JPEG held around the part in view, and the file it was decoded
// from as it was then: a run that keeps the picture's blocks takes both instead of reading the
// file into new memory and decoding the part again, where the file still holds the same bytes.
struct HeldPart {
    QString path;
    QByteArray fileBytes;
    DecodedPicture part;
    QPoint origin;
    QSize size;  // the whole picture's
};

// The preview picture: the decoded picture at its own pixel size, or nothing. Its size follows
// every picture shown and stays when the picture is cleared. While a batch run decodes the
// next picture, the preview may hold only the part of the last one that is in view, so that a
// run never holds two whole pictures. While a JPEG's blocks are kept, nothing needs a whole
// picture decoded: a JPEG that decodes in parts is held only around the part in view, which
// follows the view as it moves.
class Preview : public QObject {
    Q_OBJECT
public:
    // The picture, or the part of it that is kept, whose top-left corner stands at partOrigin.
    const DecodedPicture& picture() const { return picture_; }
    QPoint partOrigin() const { return partOrigin_; }
    QSize size() const { return size_; }
    int width() const { return size_.width(); }
    int height() const { return size_.height(); }

    // Loads the picture at path, turned as its EXIF orientation says when upright; on failure
    // throws vm::Error and keeps what was shown.
    void load(const QString& path, bool upright = false);
    // Loads the picture at path as the session shows pictures: upright when it says so, and
    // only around the part in view while it keeps a JPEG's blocks.
    void load(const QString& path, const SessionState& session);
    // Shows a picture decoded elsewhere.
    void show(DecodedPicture picture);
    // Shows only part of a picture decoded elsewhere, standing at origin on a picture of size.
    void showPart(DecodedPicture part, QPoint origin, QSize size);
    // Whether only part of the picture is held.
    bool holdsPartOnly() const { return !picture_.isNull() && (partOrigin_ != QPoint() || picture_.size() != size_); }
    // The file the whole picture shown was loaded from, if it was.
    const std::optional<ShownFile>& shownFile() const { return shownFile_; }
    // The whole picture shown with its file, when it was loaded from one.
    std::optional<ShownPixels> shownPixels() const;
    // The part held with its file, when a JPEG is held around the part in view.
    std::optional<HeldPart> heldPart() const;
    void clear();

    // The part of the picture the window shows, in the picture's pixels. A picture held around
    // the part in view decodes the part again when the view leaves what it holds.
    void setVisibleArea(QRect area);
    QRect visibleArea() const { return visibleArea_; }
    // Lets go of everything but the part in view, which stays shown.
    void keepVisiblePartOnly();

signals:
    void changed();

private:
    void load(const QString& path, bool upright, bool partInView);
    void replace(DecodedPicture picture, std::optional<ShownFile> shownFile);

    DecodedPicture picture_;
    // The file of a picture held around the part in view, which the part is decoded from, and
    // where its MCU rows start, found the first time the view moves past what was decoded, so
    // that a part far down decodes none of the rows above it.
    struct PartSource {
        QString path;
        QByteArray bytes;
        std::optional<ScanRowIndex> rows;
        bool rowsSought = false;
    };
    PartSource partSource_;
    std::optional<ShownFile> shownFile_;
    QPoint partOrigin_;
    QSize size_{105, 105};
    QRect visibleArea_;
};

}  // namespace vm
