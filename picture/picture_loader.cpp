#include "picture/picture_loader.h"

#include "core/error.h"
#include "core/messages.h"
#include "core/read_file.h"
#include "picture/bmp_decoder.h"
#include "picture/file_name.h"
#include "picture/ico_decoder.h"
#include "picture/picture_limits.h"

#include <new>

namespace vm {
namespace {

// A JPEG of the largest picture accepted stays well below this; a larger file is not read in.
constexpr qint64 kMaxJpegFileBytes = qint64{1} << 30;
// A BMP or icon of the largest picture accepted: 32-bit pixels, an icon's 1-bit mask, headers.
constexpr qint64 kMaxBitmapFileBytes = kMaxPicturePixels * 4 + kMaxPicturePixels / 8 + (qint64{1} << 20);

QString formatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Jpeg:
            return QStringLiteral("JPEG");
        case PictureFormat::Bmp:
            return QStringLiteral("BMP");
        case PictureFormat::Ico:
            return QStringLiteral("ICO");
    }
    return {};
}

Error refusal(const PictureFile& file, const QString& reason) {
    return Error(message::cannotOpenPicture(formatName(file.type->format), file.path, reason));
}

}  // namespace

PictureFile readPictureFile(const QString& path, const QByteArray& likely, QByteArray* spare) {
    PictureFile file{path, pictureTypeOf(path), {}};
    if (!file.type) throw Error(message::unknownPictureType(path, extensionOf(path)));
    const qint64 maxBytes = file.type->format == PictureFormat::Jpeg ? kMaxJpegFileBytes : kMaxBitmapFileBytes;
    try {
        file.bytes = readRegularFile(path, maxBytes, message::kPictureFileTooLarge, likely, spare);
    } catch (const std::bad_alloc&) {
        throw refusal(file, message::kOutOfMemory);
    }
    if (file.bytes.isEmpty()) throw refusal(file, message::kFileEmpty);
    return file;
}

// The decoders judge bytes and give only the reason of a refusal; here it gets the file's name
// and kind.
DecodedPicture decodePictureFile(const PictureFile& file, int orientation, DecodeObserver* observer) {
    try {
        switch (file.type->format) {
            case PictureFormat::Jpeg:
                return decodeUprightJpeg(file.bytes, orientation, observer);
            case PictureFormat::Bmp:
                return DecodedPicture::fromStored(decodeBmp(file.bytes), orientation);
            case PictureFormat::Ico:
                return DecodedPicture::fromStored(decodeIco(file.bytes), orientation);
        }
    } catch (const Error& e) {
        throw refusal(file, e.message());
    } catch (const std::bad_alloc&) {
        throw refusal(file, message::kOutOfMemory);
    }
    throw Error(message::unknownPictureType(file.path, extensionOf(file.path)));
}

DecodedPicture loadPicture(const QString& path, int orientation) {
    return decodePictureFile(readPictureFile(path), orientation);
}

}  // namespace vm
