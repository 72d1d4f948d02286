/*
 * Builds the bytes of an Exif payload and splices marker segments into a JPEG. exifPayload lays
 * out IFD0, the Exif IFD and the thumbnail's IFD one after another; since offsets to later data
 * are stored in earlier directories, it works out sizes with sizeOf before writing the bytes with
 * ifd. TiffWriter holds the byte order for the numbers in the TIFF part, while withMarkers writes
 * its lengths big-endian, as JPEG requires.
 */
#include "tests/support/exif_builder.h"

#include <QtEndian>

namespace vm::test {

namespace {

constexpr quint16 kAscii = 2;
constexpr quint16 kLong = 4;

struct Field {
    quint16 tag;
    quint16 type;
    quint32 count;
    QByteArray data;  // in the file's byte order
};

class TiffWriter {
public:
    explicit TiffWriter(bool bigEndian) : big_(bigEndian) {}

    QByteArray u16(quint16 v) const {
        QByteArray b(2, '\0');
        big_ ? qToBigEndian(v, b.data()) : qToLittleEndian(v, b.data());
        return b;
    }
    QByteArray u32(quint32 v) const {
        QByteArray b(4, '\0');
        big_ ? qToBigEndian(v, b.data()) : qToLittleEndian(v, b.data());
        return b;
    }
    Field ascii(quint16 tag, const QByteArray& text) const {
        // The terminating NUL belongs to the count, so a 19-character date is stored with count
        // 20.
        return {tag, kAscii, static_cast<quint32>(text.size() + 1), text + '\0'};
    }
    Field longValue(quint16 tag, quint32 v) const { return {tag, kLong, 1, u32(v)}; }
    // The casts keep the low bits: -1 becomes FF FF as an SShort, and 65537 becomes 1 as a Short.
    Field integer(quint16 tag, IntegerType type, qint64 v) const {
        const auto code = static_cast<quint16>(type);
        if (type == IntegerType::Byte || type == IntegerType::SByte)
            return {tag, code, 1, QByteArray(1, static_cast<char>(v))};
        if (type == IntegerType::Short || type == IntegerType::SShort)
            return {tag, code, 1, u16(static_cast<quint16>(v))};
        return {tag, code, 1, u32(static_cast<quint32>(v))};
    }

    // The IFD at offset (from the TIFF header) with its values that do not fit four bytes
    // right after it; next is the offset of the following IFD, 0 for none.
    QByteArray ifd(const QList<Field>& fields, quint32 offset, quint32 next) const {
        // Two bytes of entry count, 12 for each entry and four for the next offset: 30 bytes for
        // two fields.
        const quint32 size = 2 + 12 * static_cast<quint32>(fields.size()) + 4;
        QByteArray head = u16(static_cast<quint16>(fields.size()));
        QByteArray extra;
        for (const Field& f : fields) {
            head += u16(f.tag) + u16(f.type) + u32(f.count);
            if (f.data.size() <= 4) {
                // A short value sits at the start of its four bytes in either byte order: the
                // Short 6 is 00 06 00 00 big-endian and 06 00 00 00 little-endian.
                head += f.data + QByteArray(4 - f.data.size(), '\0');
            } else {
                head += u32(offset + size + static_cast<quint32>(extra.size()));
                extra += f.data;
                if (extra.size() % 2) extra += '\0';
            }
        }
        return head + u32(next) + extra;
    }
    // Has to equal the length of what ifd returns, padding included, because exifPayload places
    // the later directories by it.
    static quint32 sizeOf(const QList<Field>& fields) {
        quint32 size = 2 + 12 * static_cast<quint32>(fields.size()) + 4;
        for (const Field& f : fields)
            if (f.data.size() > 4) size += static_cast<quint32>(f.data.size() + f.data.size() % 2);
        return size;
    }

private:
    bool big_;
};

}  // namespace

QByteArray exifPayload(const ExifFields& in) {
    const TiffWriter w(in.bigEndian);
    QList<Field> exif;
    if (!in.dateTimeOriginal.isEmpty()) exif << w.ascii(0x9003, in.dateTimeOriginal);
    if (!in.dateTimeDigitized.isEmpty()) exif << w.ascii(0x9004, in.dateTimeDigitized);

    // Called first with 0 to measure, then with the real offset. The size is the same both times
    // because the pointer is a four-byte Long whatever its value. Tags are added in ascending
    // order, as TIFF requires.
    auto ifd0Fields = [&](quint32 exifOffset) {
        QList<Field> f;
        if (!in.make.isEmpty()) f << w.ascii(0x010F, in.make);
        if (in.orientation) f << w.integer(0x0112, in.orientationType, in.orientation);
        if (!in.dateTime.isEmpty()) f << w.ascii(0x0132, in.dateTime);
        if (!exif.isEmpty()) f << w.longValue(0x8769, exifOffset);
        return f;
    };
    const quint32 ifd0At = 8;
    // With only a five-letter make and the Exif pointer, IFD0 takes 2 + 24 + 4 + 6 = 36 bytes, so
    // the Exif IFD starts at 44.
    const quint32 exifAt = ifd0At + TiffWriter::sizeOf(ifd0Fields(0));
    const QList<Field> ifd0 = ifd0Fields(exifAt);
    const quint32 ifd1At = exifAt + (exif.isEmpty() ? 0 : TiffWriter::sizeOf(exif));
    QList<Field> ifd1;
    if (!in.thumbnail.isEmpty()) {
        // Two Longs fit in their entries, so the thumbnail starts 30 bytes after the start of
        // IFD1.
        const quint32 thumbAt = ifd1At + TiffWriter::sizeOf({w.longValue(0x0201, 0), w.longValue(0x0202, 0)});
        ifd1 << w.longValue(0x0201, thumbAt) << w.longValue(0x0202, static_cast<quint32>(in.thumbnail.size()));
    }

    // The length is given because the NUL byte inside the literal would otherwise end it early.
    QByteArray tiff = in.bigEndian ? QByteArray("MM\0\x2A", 4) : QByteArray("II\x2A\0", 4);
    tiff += w.u32(ifd0At);
    tiff += w.ifd(ifd0, ifd0At, ifd1.isEmpty() ? 0 : ifd1At);
    if (!exif.isEmpty()) tiff += w.ifd(exif, exifAt, 0);
    if (!ifd1.isEmpty()) tiff += w.ifd(ifd1, ifd1At, 0) + in.thumbnail;
    return QByteArray("Exif\0\0", 6) + tiff;
}

QByteArray withMarkers(const QByteArray& jpeg, const QList<std::pair<int, QByteArray>>& markers) {
    QByteArray inserted;
    for (const auto& [code, payload] : markers) {
        // The length counts its own two bytes but not the marker: 300 bytes of payload give 302,
        // written 01 2E. Its 16 bits limit a payload to 65533 bytes.
        const int length = static_cast<int>(payload.size()) + 2;
        inserted += '\xFF';
        inserted += static_cast<char>(code);
        inserted += static_cast<char>(length >> 8);
        inserted += static_cast<char>(length & 0xFF);
        inserted += payload;
    }
    return jpeg.left(2) + inserted + jpeg.mid(2);
}

}  // namespace vm::test
