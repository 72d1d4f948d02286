#include "stamp/preview.h"

#include "picture/picture_loader.h"

namespace vm {

void Preview::setOrigin(QPoint origin) {
    if (origin == origin_) return;
    origin_ = origin;
    emit changed();
}

void Preview::load(const QString& path) {
    QImage picture = loadPicture(path);
    // Release the previous picture before the preview repaints, so two large pictures are
    // held at once only while the new one decodes.
    picture_ = std::move(picture);
    if (!picture_.isNull()) size_ = picture_.size();
    emit changed();
}

void Preview::clear() {
    if (picture_.isNull()) return;
    picture_ = QImage();
    emit changed();
}

}  // namespace vm
