#include "picture/exif_data.h"

#include <libexif/exif-data.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vm {

namespace {

struct ExifDataFree {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifPtr = std::unique_ptr<ExifData, ExifDataFree>;

// The largest payload one APP1 marker holds.
constexpr qsizetype kMaxMarkerPayload = 65533;

// Loaded as the file has it: libexif would otherwise add the entries the standard requires,
// drop tags it does not know and rewrite maker notes.
ExifPtr load(const QByteArray& payload) {
    if (payload.isEmpty() || payload.size() > kMaxMarkerPayload) return nullptr;
    ExifPtr data(exif_data_new());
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

ExifEntry* orientationEntry(ExifData* data) {
    ExifEntry* entry = entryOf(data, EXIF_IFD_0, EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2 || !entry->data)
        return nullptr;
    return entry;
}

}  // namespace

ExifFacts readExif(const QByteArray& payload) {
    ExifFacts facts;
    const ExifPtr data = load(payload);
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

    if (const ExifEntry* entry = orientationEntry(data.get())) {
        const int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
        if (value >= 1 && value <= 8) facts.orientation = value;
    }
    return facts;
}

QByteArray exifForOutput(const QByteArray& payload, bool turned) {
    const ExifPtr data = load(payload);
    if (!data) return {};
    ExifData* d = data.get();

    if (turned) {
        if (ExifEntry* entry = orientationEntry(d)) exif_set_short(entry->data, exif_data_get_byte_order(d), 1);
    }
    // The thumbnail and the IFD that describes it go.
    std::free(d->data);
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
    std::free(saved);
    return result;
}

}  // namespace vm
