#include "stamp/preview.h"

#include "picture/exif_data.h"
#include "picture/jpeg_metadata.h"
#include "picture/picture_loader.h"

namespace vm {

void Preview::load(const QString& path, bool upright) {
    const int orientation = upright ? readExif(jpegMetadataOf(path).exif).orientation : 1;
    // The previous picture goes once the new one has decoded, so that a failure keeps it shown.
    show(loadPicture(path, orientation));
}

void Preview::show(DecodedPicture picture) {
    picture_ = std::move(picture);
    partOrigin_ = {};
    if (!picture_.isNull()) size_ = picture_.size();
    emit changed();
}

void Preview::clear() {
    if (picture_.isNull()) return;
    picture_ = DecodedPicture();
    partOrigin_ = {};
    emit changed();
}

void Preview::keepVisiblePartOnly() {
    if (picture_.isNull() || partOrigin_ != QPoint() || picture_.size() != size_) return;
    const QRect part = visibleArea_ & QRect(QPoint(), size_);
    picture_ = part.isEmpty() ? DecodedPicture() : DecodedPicture(picture_.region(part), false);
    partOrigin_ = part.topLeft();
    emit changed();
}

}  // namespace vm
