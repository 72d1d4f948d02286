#include "stamp/export.h"

#include "core/atomic_file.h"
#include "core/error.h"
#include "core/integer_syntax.h"
#include "core/messages.h"
#include "picture/bmp_writer.h"
#include "picture/exif_data.h"
#include "picture/file_name.h"
#include "picture/jpeg_codec.h"
#include "picture/picture_types.h"
#include "stamp/stamped_canvas.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <QFile>

#include <cerrno>
#include <new>

namespace vm {

namespace {

QList<JpegMarker> keptMarkers(const Preview& preview) {
    const JpegMetadata& source = preview.metadata();
    QList<JpegMarker> markers;
    if (QByteArray exif = exifForOutput(source.exif, preview.turned()); !exif.isEmpty())
        markers.append({kApp1Marker, std::move(exif)});
    if (!source.xmp.isEmpty()) markers.append({kApp1Marker, source.xmp});
    for (const QByteArray& chunk : source.icc) markers.append({kApp2Marker, chunk});
    return markers;
}

// The output takes the source's modification time to the nanosecond; a source that is gone
// leaves the output's own time. An output that refuses the time is written all the same, and
// the user, who asked for the time, is told.
void copyFileTime(const QString& from, const QString& to) {
    struct stat info {};
    if (::stat(QFile::encodeName(from).constData(), &info) != 0) return;
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, 0) != 0)
        throw FileTimeNotKept(message::cannotKeepFileTime(to, systemMessage(errno)));
}

// The bytes of the stamped picture for the file at output. Whatever stops them being made is
// reported with the file's name; the file itself is not touched.
template <typename Make>
QByteArray stampedBytes(const QString& output, Make make) {
    try {
        return make();
    } catch (const Error& e) {
        throw Error(message::cannotSavePicture(output, e.message()));
    } catch (const std::bad_alloc&) {
        throw Error(message::cannotSavePicture(output, message::kOutOfMemory));
    }
}

}  // namespace

int jpegQualityFromLevel(const QString& level) {
    const std::optional<int> q = parseInteger(level);
    if (!q) throw Error(message::levelNotWholeNumber(level));
    return *q & 0xFF;
}

void exportStampedJpeg(const QString& fileName, const StampLabel& label, const Preview& preview, const QString& level,
                       KeptFromSource keep) {
    const QString output = outputName(fileName, QLatin1String(kJpegOutputExtension));
    const QByteArray bytes = stampedBytes(output, [&] {
        const StampedCanvas canvas(preview, label);
        const int quality = jpegQualityFromLevel(level);
        return encodeJpeg(canvas.rows(), quality, keep.metadata ? keptMarkers(preview) : QList<JpegMarker>{});
    });
    writeFileAtomically(output, bytes);
    if (keep.fileTime) copyFileTime(preview.sourcePath(), output);
}

void exportStampedBmp(const QString& fileName, const StampLabel& label, const Preview& preview, KeptFromSource keep) {
    const QString output = outputName(fileName, QLatin1String(kBmpOutputExtension));
    const QByteArray bytes = stampedBytes(output, [&] {
        const StampedCanvas canvas(preview, label);
        return encodeBmp(canvas.rows());
    });
    writeFileAtomically(output, bytes);
    if (keep.fileTime) copyFileTime(preview.sourcePath(), output);
}

}  // namespace vm
