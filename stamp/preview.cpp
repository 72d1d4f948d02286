#include "stamp/preview.h"

#include "picture/exif_data.h"
#include "picture/picture_loader.h"

namespace vm {

void Preview::setOrigin(QPoint origin) {
    if (origin == origin_) return;
    origin_ = origin;
    emit changed();
}

void Preview::load(const QString& path, bool upright) {
    // The header is read here only when the orientation needs it; otherwise when an export
    // asks for it, so that a load with every option off reads the file once.
    std::optional<JpegMetadata> metadata;
    if (upright) metadata = jpegMetadataOf(path);
    const int orientation = metadata ? readExif(metadata->exif).orientation : 1;
    DecodedPicture picture = loadPicture(path, orientation);
    sourcePath_ = path;
    metadata_ = std::move(metadata);
    turned_ = orientation != 1;
    // Release the previous picture before the preview repaints, so two large pictures are
    // held at once only while the new one decodes.
    picture_ = std::move(picture);
    if (!picture_.isNull()) size_ = picture_.size();
    emit changed();
}

const JpegMetadata& Preview::metadata() const {
    if (!metadata_) metadata_ = jpegMetadataOf(sourcePath_);
    return *metadata_;
}

void Preview::clear() {
    if (picture_.isNull()) return;
    picture_ = DecodedPicture();
    emit changed();
}

}  // namespace vm
