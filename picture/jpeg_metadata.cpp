#include "picture/jpeg_metadata.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vm {

namespace {

constexpr QByteArrayView kExifId("Exif\0\0", 6);
constexpr QByteArrayView kXmpId("http://ns.adobe.com/xap/1.0/\0", 29);
constexpr QByteArrayView kIccId("ICC_PROFILE\0", 12);

constexpr int kStartOfScan = 0xDA;
constexpr int kEndOfImage = 0xD9;

// Markers that stand alone, without a length: TEM and the restart markers.
bool standsAlone(int code) {
    return code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

// A header is read in steps that grow fourfold, up to this; a header that needs more is not
// one this program keeps.
constexpr qint64 kFirstRead = 256LL * 1024;
constexpr qint64 kMaxRead = 16LL * 1024 * 1024;

}  // namespace

JpegMetadata jpegMetadata(QByteArrayView bytes, bool* complete) {
    JpegMetadata found;
    if (complete) *complete = true;
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 2 || at(0) != 0xFF || at(1) != 0xD8) return found;

    qsizetype pos = 2;
    for (;;) {
        if (pos >= bytes.size()) break;
        if (at(pos) != 0xFF) return found;
        // Any number of 0xFF may fill the space before a marker's code.
        while (pos < bytes.size() && at(pos) == 0xFF) ++pos;
        if (pos >= bytes.size()) break;
        const int code = at(pos++);
        if (code == kStartOfScan || code == kEndOfImage || code == 0) return found;
        if (standsAlone(code)) continue;
        if (pos + 2 > bytes.size()) break;
        const qsizetype length = (qsizetype{at(pos)} << 8) | at(pos + 1);
        if (length < 2) return found;
        if (pos + length > bytes.size()) break;
        const QByteArrayView payload = bytes.sliced(pos + 2, length - 2);
        pos += length;

        if (code == kApp1Marker && payload.startsWith(kExifId) && found.exif.isEmpty()) {
            found.exif = payload.toByteArray();
        } else if (code == kApp1Marker && payload.startsWith(kXmpId) && found.xmp.isEmpty()) {
            found.xmp = payload.toByteArray();
        } else if (code == kApp2Marker && payload.startsWith(kIccId)) {
            found.icc.append(payload.toByteArray());
        }
    }
    // The bytes ended before the first scan.
    if (complete) *complete = false;
    return found;
}

JpegMetadata jpegMetadataOf(const QString& path) {
    // Only a regular file: opening a pipe named like a picture would wait for a writer.
    if (!QFileInfo(path).isFile()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const qint64 size = file.size();
    for (qint64 want = kFirstRead;; want *= 4) {
        const qint64 read = std::min({want, size, kMaxRead});
        if (!file.seek(0)) return {};
        const QByteArray head = file.read(read);
        bool complete = true;
        JpegMetadata found = jpegMetadata(head, &complete);
        if (complete || read == size || read == kMaxRead) return found;
    }
}

}  // namespace vm
