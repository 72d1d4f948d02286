/*
 * Decodes one picture out of an icon or cursor file. The directory is read first and its largest
 * entry chosen; the entry's bytes are then cut out and go to the PNG path or to the icon bitmap
 * decoder, depending on how they start. A PNG has its chunks walked before the image reader sees
 * it, and comes out flattened on white. Data that breaks a rule ends in a throw.
 */
#include "picture/ico_decoder.h"

#include "picture/bmp_decoder.h"
#include "picture/flatten_on_white.h"
#include "picture/little_endian_fields.h"
#include "picture/picture_limits.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace vm {
namespace {

constexpr qint64 kDirectoryBytes = 6;
constexpr qint64 kEntryBytes = 16;
constexpr quint16 kIconType = 1;
constexpr quint16 kCursorType = 2;

// Length, type and CRC around every chunk's data.
constexpr qint64 kChunkFrameBytes = 12;
constexpr qint64 kHeaderChunkBytes = 13;
constexpr QByteArrayView kPngSignature("\x89PNG\r\n\x1a\n", 8);

// What the PNG reader may allocate: the largest picture at 4 bytes per pixel.
constexpr int kMaxPngMegabytes = static_cast<int>(kMaxPicturePixels * 4 / (1024LL * 1024));

quint32 bigU32(QByteArrayView bytes, qint64 at) {
    return qFromBigEndian<quint32>(bytes.data() + at);
}

struct Entry {
    qint64 pixels = 0;
    int bits = 0;
    qint64 offset = 0;
    qint64 size = 0;
};

// The offset and size of the entry returned are as the file gives them; decodeIco() checks them
// against the file's length.
Entry largestEntry(QByteArrayView bytes) {
    if (bytes.size() < kDirectoryBytes || u16(bytes, 0) != 0) throwBitmapNotValid();
    const quint16 type = u16(bytes, 2);
    const qint64 count = u16(bytes, 4);
    if ((type != kIconType && type != kCursorType) || count == 0) throwBitmapNotValid();
    // The whole directory must be there, so the loop can read its entries without further checks.
    if (bytes.size() < kDirectoryBytes + count * kEntryBytes) throwBitmapNotValid();

    Entry best;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = kDirectoryBytes + i * kEntryBytes;
        const auto side = [&](qint64 offset) {
            const int value = static_cast<uchar>(bytes[at + offset]);
            // One byte cannot hold 256, so 0 stands for it.
            return value == 0 ? 256 : value;
        };
        Entry entry;
        entry.pixels = qint64{side(0)} * side(1);
        // A cursor keeps its hot spot where an icon keeps its depth.
        entry.bits = type == kIconType ? u16(bytes, at + 6) : 0;
        entry.size = u32(bytes, at + 8);
        entry.offset = u32(bytes, at + 12);
        // More pixels win, then more bits; between equals the earlier entry stays.
        if (i == 0 || entry.pixels > best.pixels || (entry.pixels == best.pixels && entry.bits > best.bits))
            best = entry;
    }
    return best;
}

// Refuses a PNG whose chunks would make the reader allocate more than the entry holds, or
// whose picture is larger than the program opens.
void checkPngChunks(QByteArrayView png) {
    if (!png.startsWith(kPngSignature)) throwBitmapNotValid();
    qint64 at = kPngSignature.size();
    bool first = true;
    while (true) {
        if (png.size() - at < kChunkFrameBytes) throwBitmapNotValid();
        const qint64 length = bigU32(png, at);
        const QByteArrayView type = png.sliced(at + 4, 4);
        // Compared by subtraction, which the check above keeps from going negative. It also keeps
        // the next position within the data.
        if (length > png.size() - at - kChunkFrameBytes) throwBitmapNotValid();
        if (first) {
            if (type != "IHDR" || length != kHeaderChunkBytes) throwBitmapNotValid();
            const qint64 width = bigU32(png, at + 8);
            const qint64 height = bigU32(png, at + 12);
            // Divided, not multiplied: two 32-bit sizes can overflow the product.
            if (width == 0 || height == 0) throwBitmapNotValid();
            // The same as width * height > kMaxPicturePixels, since the division rounds down.
            if (width > kMaxPicturePixels / height) throwBitmapTooLarge();
            first = false;
        }
        // Bytes after this chunk are not looked at.
        if (type == "IEND") return;
        at += kChunkFrameBytes + length;
    }
}

QImage decodePng(QByteArrayView png) {
    checkPngChunks(png);
    // Shares the caller's bytes without copying them; they are used only until this function
    // returns.
    QByteArray bytes = QByteArray::fromRawData(png.data(), png.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kMaxPngMegabytes);
    QImage image = reader.read();
    if (image.isNull()) throwBitmapNotValid();
    image = flattenOnWhite(std::move(image));
    if (image.isNull()) throwBitmapNotValid();
    return image;
}

}  // namespace

QImage decodeIco(QByteArrayView bytes) {
    const Entry entry = largestEntry(bytes);
    // The offset is tested first, so that the subtraction cannot go negative: in 1000 bytes,
    // offset 900 allows a size of up to 100.
    if (entry.size == 0 || entry.offset > bytes.size() || entry.size > bytes.size() - entry.offset)
        throwBitmapNotValid();
    const QByteArrayView data = bytes.sliced(entry.offset, entry.size);
    // Four bytes choose the path; checkPngChunks() then asks for the full signature of eight.
    if (data.startsWith(QByteArrayView("\x89PNG", 4))) return decodePng(data);
    return decodeIconBitmap(data);
}

}  // namespace vm
