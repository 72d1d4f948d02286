#include "picture/picture_loader.h"

#include "core/error.h"
#include "core/messages.h"
#include "core/read_file.h"
#include "picture/bmp_decoder.h"
#include "picture/file_name.h"
#include "picture/ico_decoder.h"
#include "picture/jpeg_codec.h"
#include "picture/picture_limits.h"
#include "picture/picture_types.h"

#include <new>

namespace vm {
namespace {

// A JPEG of the largest picture accepted stays well below this; a larger file is not read in.
constexpr qint64 kMaxJpegFileBytes = qint64{1} << 30;
// A BMP or icon of the largest picture accepted: 32-bit pixels, an icon's 1-bit mask, headers.
constexpr qint64 kMaxBitmapFileBytes = kMaxPicturePixels * 4 + kMaxPicturePixels / 8 + (qint64{1} << 20);

// The file is read whole and decoded from memory. The decoders judge bytes and give only the
// reason of a refusal; here it gets the file's name and kind.
template <typename Decode>
DecodedPicture decodeFile(const QString& path, const QString& format, qint64 maxBytes, Decode decode) {
    const auto refused = [&](const QString& reason) { return Error(message::cannotOpenPicture(format, path, reason)); };
    QByteArray bytes;
    try {
        bytes = readRegularFile(path, maxBytes, message::kPictureFileTooLarge);
    } catch (const std::bad_alloc&) {
        throw refused(message::kOutOfMemory);
    }
    if (bytes.isEmpty()) throw refused(message::kFileEmpty);
    try {
        return decode(bytes);
    } catch (const Error& e) {
        throw refused(e.message());
    } catch (const std::bad_alloc&) {
        throw refused(message::kOutOfMemory);
    }
}

}  // namespace

DecodedPicture loadPicture(const QString& path, int orientation) {
    const PictureType* type = pictureTypeOf(path);
    if (!type) throw Error(message::unknownPictureType(path, extensionOf(path)));
    switch (type->format) {
        case PictureFormat::Jpeg:
            return decodeFile(path, QStringLiteral("JPEG"), kMaxJpegFileBytes,
                              [&](const QByteArray& bytes) { return decodeUprightJpeg(bytes, orientation); });
        case PictureFormat::Bmp:
            return decodeFile(path, QStringLiteral("BMP"), kMaxBitmapFileBytes, [&](const QByteArray& bytes) {
                return DecodedPicture::fromStored(decodeBmp(bytes), orientation);
            });
        case PictureFormat::Ico:
            return decodeFile(path, QStringLiteral("ICO"), kMaxBitmapFileBytes, [&](const QByteArray& bytes) {
                return DecodedPicture::fromStored(decodeIco(bytes), orientation);
            });
    }
    throw Error(message::unknownPictureType(path, extensionOf(path)));
}

}  // namespace vm
