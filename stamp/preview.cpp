#include "stamp/preview.h"

#include "picture/exif_data.h"
#include "picture/jpeg_blocks.h"
#include "picture/jpeg_codec.h"
#include "picture/jpeg_metadata.h"
#include "picture/picture_loader.h"
#include "picture/picture_types.h"

namespace vm {

namespace {

// How far around the view a picture held in part is decoded: a few steps of scrolling in any
// direction show what is held already.
constexpr int kPartMargin = 256;

QRect partAround(QRect view, QSize picture) {
    const QRect whole(QPoint(), picture);
    const QRect part = view.adjusted(-kPartMargin, -kPartMargin, kPartMargin, kPartMargin) & whole;
    // A view beside the picture, scrolled to a stamp that lies beyond it, still holds a corner.
    return part.isEmpty() ? QRect(0, 0, kPartMargin, kPartMargin) & whole : part;
}

}  // namespace

size_t contentHashOf(const QByteArray& bytes) {
    return qHashBits(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void Preview::load(const QString& path, bool upright) {
    load(path, upright, false);
}

void Preview::load(const QString& path, const SessionState& session) {
    load(path, session.upright, session.lossless);
}

void Preview::load(const QString& path, bool upright, bool partInView) {
    const int orientation = upright ? readExif(jpegMetadataOf(path).exif).orientation : 1;
    PictureFile file = readPictureFile(path);
    const std::optional<QSize> inParts = partInView && orientation == 1 && file.type->format == PictureFormat::Jpeg
                                             ? jpegSizeInParts(file.bytes)
                                             : std::nullopt;
    if (inParts) {
        const QSize size = *inParts;
        const QRect part = partAround(visibleArea_, size);
        picture_ = DecodedPicture(decodeJpegPartByRows(file.bytes, part), false);
        shownFile_.reset();
        partOrigin_ = part.topLeft();
        size_ = size;
        partSource_ = {path, std::move(file.bytes), std::nullopt, false};
        emit changed();
        return;
    }
    // The previous picture goes once the new one has decoded, so that a failure keeps it shown.
    DecodedPicture picture = decodePictureFile(file, orientation);
    replace(std::move(picture), ShownFile{path, orientation, file.bytes.size(), contentHashOf(file.bytes)});
}

std::optional<ShownPixels> Preview::shownPixels() const {
    if (!shownFile_) return std::nullopt;
    return ShownPixels{*shownFile_, picture_};
}

std::optional<HeldPart> Preview::heldPart() const {
    if (partSource_.bytes.isEmpty()) return std::nullopt;
    return HeldPart{partSource_.path, partSource_.bytes, picture_, partOrigin_, size_};
}

void Preview::show(DecodedPicture picture) {
    replace(std::move(picture), std::nullopt);
}

void Preview::replace(DecodedPicture picture, std::optional<ShownFile> shownFile) {
    picture_ = std::move(picture);
    partSource_ = {};
    shownFile_ = std::move(shownFile);
    partOrigin_ = {};
    if (!picture_.isNull()) size_ = picture_.size();
    emit changed();
}

void Preview::showPart(DecodedPicture part, QPoint origin, QSize size) {
    picture_ = std::move(part);
    partSource_ = {};
    shownFile_.reset();
    partOrigin_ = origin;
    size_ = size;
    emit changed();
}

void Preview::clear() {
    if (picture_.isNull()) return;
    picture_ = DecodedPicture();
    partSource_ = {};
    shownFile_.reset();
    partOrigin_ = {};
    emit changed();
}

void Preview::setVisibleArea(QRect area) {
    visibleArea_ = area;
    const QRect held(partOrigin_, picture_.size());
    const QRect wanted = area & QRect(QPoint(), size_);
    if (partSource_.bytes.isEmpty() || wanted.isEmpty() || held.contains(wanted)) return;
    const QRect part = partAround(area, size_);
    try {
        PartSource& source = partSource_;
        if (!source.rowsSought) {
            source.rowsSought = true;
            if (rowIndexWorthFinding(source.bytes)) source.rows = indexJpegRows(source.bytes);
        }
        picture_ =
            DecodedPicture(decodeJpegPartByRows(source.bytes, part, source.rows ? &*source.rows : nullptr), false);
        partOrigin_ = part.topLeft();
        emit changed();
    } catch (const std::exception&) {
        // The file's header and data were whole when it was loaded; a part that still fails
        // (memory ran out, or its rows are damaged) leaves what is held shown.
    }
}

void Preview::keepVisiblePartOnly() {
    if (picture_.isNull()) return;
    const QRect held(partOrigin_, picture_.size());
    const QRect part = visibleArea_ & held;
    if (part == held && partSource_.bytes.isEmpty()) return;
    picture_ =
        part.isEmpty() ? DecodedPicture() : DecodedPicture(picture_.region(part.translated(-partOrigin_)), false);
    partSource_ = {};
    shownFile_.reset();
    partOrigin_ = part.topLeft();
    emit changed();
}

}  // namespace vm
