#include "stamp/preview.h"

#include "picture/exif_data.h"
#include "picture/jpeg_metadata.h"
#include "picture/picture_loader.h"

namespace vm {

size_t contentHashOf(const QByteArray& bytes) {
    return qHashBits(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void Preview::load(const QString& path, bool upright) {
    const int orientation = upright ? readExif(jpegMetadataOf(path).exif).orientation : 1;
    const PictureFile file = readPictureFile(path);
    // The previous picture goes once the new one has decoded, so that a failure keeps it shown.
    DecodedPicture picture = decodePictureFile(file, orientation);
    replace(std::move(picture), ShownFile{path, orientation, file.bytes.size(), contentHashOf(file.bytes)});
}

void Preview::show(DecodedPicture picture) {
    replace(std::move(picture), std::nullopt);
}

void Preview::replace(DecodedPicture picture, std::optional<ShownFile> shownFile) {
    picture_ = std::move(picture);
    shownFile_ = std::move(shownFile);
    partOrigin_ = {};
    if (!picture_.isNull()) size_ = picture_.size();
    emit changed();
}

void Preview::showPart(DecodedPicture part, QPoint origin, QSize size) {
    picture_ = std::move(part);
    shownFile_.reset();
    partOrigin_ = origin;
    size_ = size;
    emit changed();
}

void Preview::clear() {
    if (picture_.isNull()) return;
    picture_ = DecodedPicture();
    shownFile_.reset();
    partOrigin_ = {};
    emit changed();
}

void Preview::keepVisiblePartOnly() {
    if (picture_.isNull() || partOrigin_ != QPoint() || picture_.size() != size_) return;
    const QRect part = visibleArea_ & QRect(QPoint(), size_);
    picture_ = part.isEmpty() ? DecodedPicture() : DecodedPicture(picture_.region(part), false);
    shownFile_.reset();
    partOrigin_ = part.topLeft();
    emit changed();
}

}  // namespace vm
