#include "picture/exif_data.h"

#include <libexif/exif-data.h>
#include <libexif/exif-mem.h>

#include <cstring>
#include <memory>

namespace vm {

namespace {

struct ExifDataFree {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifPtr = std::unique_ptr<ExifData, ExifDataFree>;

struct ExifMemFree {
    void operator()(ExifMem* mem) const { exif_mem_unref(mem); }
};
// What libexif allocates for a data set goes back through the same allocator.
using ExifMemPtr = std::unique_ptr<ExifMem, ExifMemFree>;

// The largest payload one APP1 marker holds.
constexpr qsizetype kMaxMarkerPayload = 65533;

// Loaded as the file has it: libexif would otherwise add the entries the standard requires,
// drop tags it does not know and rewrite maker notes.
ExifPtr load(const QByteArray& payload, ExifMem* mem) {
    if (payload.isEmpty() || payload.size() > kMaxMarkerPayload || !mem) return nullptr;
    ExifPtr data(exif_data_new_mem(mem));
    if (!data) return nullptr;
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_set_option(data.get(), EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(payload.constData()),
                        static_cast<unsigned>(payload.size()));
    return data;
}

ExifEntry* entryOf(ExifData* data, ExifIfd ifd, ExifTag tag) {
    return data->ifd[ifd] ? exif_content_get_entry(data->ifd[ifd], tag) : nullptr;
}

// "YYYY:MM:DD HH:MM:SS", optionally ended by NULs, and a real date and time.
std::optional<QDateTime> parseExifTime(const ExifEntry& entry) {
    if (entry.format != EXIF_FORMAT_ASCII || !entry.data) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(entry.data);
    const std::size_t length = strnlen(text, entry.size);
    if (length != 19) return std::nullopt;
    const QByteArray value(text, 19);
    for (int i = 0; i < 19; ++i) {
        const char expected = i == 4 || i == 7 ? ':' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
        const char c = value[i];
        if (expected == '0' ? (c < '0' || c > '9') : c != expected) return std::nullopt;
    }
    auto number = [&](int from, int count) { return value.mid(from, count).toInt(); };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    QDateTime local(date, time, Qt::LocalTime);
    // A time that the change to summer time skips does not exist here.
    if (!local.isValid() || local.time() != time) return std::nullopt;
    return local;
}

// The standard asks for a SHORT, but cameras write the orientation in any integer type. The
// first value counts, and one outside 1 to 8 is no orientation: 1. A signed type is read as
// unsigned: 1 to 8 have the same bits, and its negative values stay out of range.
int orientationOf(ExifData* data) {
    const ExifEntry* entry = entryOf(data, EXIF_IFD_0, EXIF_TAG_ORIENTATION);
    if (!entry || !entry->data || entry->components < 1 || entry->size < exif_format_get_size(entry->format)) return 1;
    const ExifByteOrder order = exif_data_get_byte_order(data);
    quint32 orientation = 0;
    switch (entry->format) {
        case EXIF_FORMAT_BYTE:
        case EXIF_FORMAT_SBYTE:
            orientation = entry->data[0];
            break;
        case EXIF_FORMAT_SHORT:
        case EXIF_FORMAT_SSHORT:
            orientation = exif_get_short(entry->data, order);
            break;
        case EXIF_FORMAT_LONG:
        case EXIF_FORMAT_SLONG:
            orientation = exif_get_long(entry->data, order);
            break;
        default:
            return 1;
    }
    return orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 1;
}

// A turned picture is stored as it is seen, and its orientation must say so to every reader,
// whatever type the camera wrote it in: it becomes the standard's SHORT 1.
void setUpright(ExifData* data) {
    ExifContent* ifd0 = data->ifd[EXIF_IFD_0];
    ExifEntry* stored = ifd0 ? exif_content_get_entry(ifd0, EXIF_TAG_ORIENTATION) : nullptr;
    if (!stored) return;
    // Removed first: an IFD holds a tag once. Should the new entry fail, no orientation says
    // 1 as well.
    exif_content_remove_entry(ifd0, stored);
    ExifEntry* upright = exif_entry_new();
    if (!upright) return;
    upright->tag = EXIF_TAG_ORIENTATION;
    exif_content_add_entry(ifd0, upright);
    exif_entry_initialize(upright, EXIF_TAG_ORIENTATION);
    if (!upright->data) exif_content_remove_entry(ifd0, upright);
    exif_entry_unref(upright);
}

}  // namespace

ExifFacts readExif(const QByteArray& payload) {
    ExifFacts facts;
    const ExifMemPtr mem(exif_mem_new_default());
    const ExifPtr data = load(payload, mem.get());
    if (!data) return facts;

    const struct {
        ExifIfd ifd;
        ExifTag tag;
    } kCaptureFields[] = {
        {EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL},
        {EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_DIGITIZED},
        {EXIF_IFD_0, EXIF_TAG_DATE_TIME},
    };
    for (const auto& field : kCaptureFields) {
        if (const ExifEntry* entry = entryOf(data.get(), field.ifd, field.tag)) {
            facts.captureTime = parseExifTime(*entry);
            break;
        }
    }

    facts.orientation = orientationOf(data.get());
    return facts;
}

QByteArray exifForOutput(const QByteArray& payload, bool turned) {
    const ExifMemPtr mem(exif_mem_new_default());
    const ExifPtr data = load(payload, mem.get());
    if (!data) return {};
    ExifData* d = data.get();

    if (turned) setUpright(d);
    // The thumbnail and the IFD that describes it go.
    exif_mem_free(mem.get(), d->data);
    d->data = nullptr;
    d->size = 0;
    if (ExifContent* thumbnail = d->ifd[EXIF_IFD_1]) {
        while (thumbnail->count > 0) exif_content_remove_entry(thumbnail, thumbnail->entries[thumbnail->count - 1]);
    }

    unsigned char* saved = nullptr;
    unsigned int size = 0;
    exif_data_save_data(d, &saved, &size);
    QByteArray result;
    if (saved && size > 0 && size <= kMaxMarkerPayload)
        result = QByteArray(reinterpret_cast<const char*>(saved), static_cast<qsizetype>(size));
    exif_mem_free(mem.get(), saved);
    return result;
}

}  // namespace vm
