#include "stamp/stamp_picture.h"

#include "core/atomic_file.h"
#include "core/messages.h"
#include "picture/bmp_writer.h"
#include "picture/exif_data.h"
#include "picture/file_name.h"
#include "picture/jpeg_blocks.h"
#include "picture/jpeg_codec.h"
#include "picture/picture_loader.h"
#include "picture/picture_types.h"
#include "stamp/jpeg_file_writer.h"
#include "stamp/stamp_date.h"
#include "stamp/stamp_painter.h"
#include "stamp/stamped_canvas.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <QFile>
#include <QPainter>

#include <cerrno>
#include <future>
#include <new>

namespace vm {

namespace {

QList<JpegMarker> keptMarkers(const JpegMetadata& source, bool turned) {
    QList<JpegMarker> markers;
    if (QByteArray exif = exifForOutput(source.exif, turned); !exif.isEmpty())
        markers.append({kApp1Marker, std::move(exif)});
    if (!source.xmp.isEmpty()) markers.append({kApp1Marker, source.xmp});
    for (const QByteArray& chunk : source.icc) markers.append({kApp2Marker, chunk});
    return markers;
}

// The output takes the source's modification time to the nanosecond; a source that is gone
// leaves the output's own time. Why an output refuses the time, or nothing.
QString copyFileTime(const QString& from, const QString& to) {
    struct stat info {};
    if (::stat(QFile::encodeName(from).constData(), &info) != 0) return {};
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, 0) != 0)
        return message::cannotKeepFileTime(to, systemMessage(errno));
    return {};
}

// The bytes of the stamped picture for the file at output. Whatever stops them being made is
// reported with the file's name, unless it is the source that cannot be read; the file itself
// is not touched.
template <typename Make>
QByteArray stampedBytes(const QString& output, Make make) {
    try {
        return make();
    } catch (const PictureUnreadable&) {
        throw;
    } catch (const Error& e) {
        throw Error(message::cannotSavePicture(output, e.message()));
    } catch (const std::bad_alloc&) {
        throw Error(message::cannotSavePicture(output, message::kOutOfMemory));
    }
}

// What the decoder throws is the source's fault, not the output's.
template <typename Read>
auto fromSource(Read read) {
    try {
        return read();
    } catch (const Error& e) {
        throw PictureUnreadable(e.message());
    }
}

// The JPEG file, in pieces, of an opened JPEG with the stamp's MCUs alone encoded again; stamped gets the
// stamp's place. Throws vm::Error with the reason when the blocks cannot be kept, and
// PictureUnreadable when the source cannot be read at all.
//
// A picture that is to be turned upright is encoded whole, turned, with its orientation tag set
// to 1, as without the option. Its blocks could stay as stored, the stamp drawn into them turned
// the other way and the tag kept, but such a file stands upright only in a viewer that honours
// the tag, while the user asked for pictures that stand upright anywhere; and without kept
// metadata it would have no tag at all.
JpegPieces keptBlocksPieces(const OpenedPicture& picture, const StampRecipe& recipe, StampedPicture& stamped,
                            const std::function<void(JpegPieces start)>& start) {
    if (picture.jpegBytes.isEmpty()) throw Error(message::kBlocksSourceNotJpeg);
    if (picture.orientation != 1) throw Error(message::kBlocksTurnedUpright);
    const QSize size =
        fromSource([&] { return picture.decoding ? picture.decoding->size() : jpegPictureSize(picture.jpegBytes); });
    const StampLayout layout = layOutStamp(recipe, stamped.text, size);
    stamped.place = layout.place;
    const QRect area = stampArea(size, stamped.text, layout.font.font, stamped.place, recipe.look.backing);
    if (rowIndexWorthFinding(picture.jpegBytes))
        stamped.keptRowsFrom = static_cast<double>(area.isEmpty() ? 0 : area.top()) / size.height();
    const QList<JpegMarker> markers = recipe.keepMetadata ? keptMarkers(picture.metadata, false) : QList<JpegMarker>{};
    // A layer is drawn on the other core while the band under the stamp decodes.
    std::shared_future<StampLayer> layer;
    if (!area.isEmpty() && drawnAsLayer(recipe.look))
        layer = drawStampLayerAside(stamped.text, layout.font, recipe.look.backing);
    return restampJpegBlocks(
        picture.jpegBytes, area,
        [&](QImage& band, QPoint origin) {
            QPainter painter(&band);
            if (layer.valid())
                layStamp(painter, stamped.place - origin, layer.get());
            else
                drawStampText(painter, stamped.place - origin, stamped.text, layout.font, recipe.look);
        },
        markers, picture.rowIndex ? &*picture.rowIndex : nullptr, start);
}

}  // namespace

QByteArray stampedJpegBytes(DecodingPicture& picture, const QString& text, const StampFont& font, QPoint place,
                            int quality, const QList<JpegMarker>& markers, const StampLook& look) {
    const QSize size = fromSource([&] { return picture.size(); });
    StampedCanvas canvas(
        size, [&](int y) { return fromSource([&] { return picture.row(y); }); }, text, font, place, look);
    return encodeJpeg(canvas.rows(), quality, markers);
}

namespace {

OpenedPicture openPicture(const QString& source, bool upright, std::optional<ShownPixels> shown,
                          std::optional<HeldPart> held = std::nullopt, bool decode = true,
                          QByteArray* spare = nullptr) {
    OpenedPicture opened;
    opened.path = source;
    opened.upright = upright;
    const QByteArray likely = held && held->path == source ? held->fileBytes : QByteArray();
    PictureFile file = fromSource([&] { return readPictureFile(source, likely, spare); });
    if (!likely.isEmpty() && file.bytes.constData() == likely.constData()) opened.held = std::move(held);
    opened.format = file.type->format;
    if (file.type->format == PictureFormat::Jpeg) {
        opened.metadata = jpegMetadata(file.bytes);
        opened.jpegBytes = file.bytes;
    }
    opened.orientation = upright ? readExif(opened.metadata.exif).orientation : 1;
    const ShownFile* was = shown ? &shown->file : nullptr;
    if (!decode && file.type->format == PictureFormat::Jpeg)
        opened.file = std::move(file);
    else if (was && was->path == source && was->orientation == opened.orientation && was->size == file.bytes.size() &&
             was->contentHash == contentHashOf(file.bytes))
        opened.decoding = std::make_unique<DecodingPicture>(std::move(shown->picture));
    else {
        // What was shown of another file, or of this one as it stood then, goes first.
        shown.reset();
        opened.decoding = std::make_unique<DecodingPicture>(std::move(file), opened.orientation);
    }
    return opened;
}

// The source picture of a JPEG whose blocks were kept, for the window, decoded only as far as
// it shows it: the part in view, when the picture's opener asked for no more.
struct ShownSource {
    DecodedPicture picture;
    QSize partOf;  // empty for the whole picture
    QPoint partOrigin;
};

ShownSource sourceShown(const OpenedPicture& picture) {
    if (!picture.partInView) return {fromSource([&] { return decodeUprightJpeg(picture.jpegBytes, 1); }), {}, {}};
    const QSize size = fromSource([&] { return jpegPictureSize(picture.jpegBytes); });
    const QRect part = *picture.partInView & QRect(QPoint(), size);
    if (part.isEmpty()) return {{}, size, {}};
    if (const std::optional<HeldPart>& held = picture.held;
        held && held->size == size && QRect(held->origin, held->part.size()).contains(part))
        return {held->part, size, held->origin};
    const ScanRowIndex* rows = picture.rowIndex ? &*picture.rowIndex : nullptr;
    return {DecodedPicture(fromSource([&] { return decodeJpegPartByRows(picture.jpegBytes, part, rows); }), false),
            size, part.topLeft()};
}

// The output's name; a level that is not a whole number fails here, before any file is touched.
QString checkedOutput(const StampRecipe& recipe, const QString& fileName, OutputKind kind) {
    const bool jpeg = kind == OutputKind::Jpeg;
    QString output = outputName(fileName, QLatin1String(jpeg ? kJpegOutputExtension : kBmpOutputExtension));
    if (jpeg && !recipe.quality)
        throw Error(message::cannotSavePicture(output, message::levelNotWholeNumber(recipe.level)));
    return output;
}

}  // namespace

OpenedPicture openPicture(const QString& source, bool upright) {
    return openPicture(source, upright, std::nullopt);
}

OpenedPicture openForKeptBlocks(const QString& source, bool upright, QByteArray* spare) {
    return openPicture(source, upright, std::nullopt, std::nullopt, false, spare);
}

std::optional<ScanRowIndex> keptRowsOf(const OpenedPicture& picture, double rowsFrom) {
    if (picture.jpegBytes.isEmpty() || picture.orientation != 1) return std::nullopt;
    return indexJpegRows(picture.jpegBytes, rowsFrom);
}

StampedPicture stampPicture(const QString& source, const StampRecipe& recipe, const QString& fileName,
                            OutputKind kind) {
    OpenedPicture picture;
    picture.path = source;
    return stampPicture(std::move(picture), recipe, fileName, kind);
}

StampedPicture stampPicture(const QString& source, const StampRecipe& recipe, const QString& fileName, OutputKind kind,
                            const Preview& shown) {
    OpenedPicture picture;
    picture.path = source;
    // A JPEG whose blocks are kept needs no pixels: the window goes on showing what it holds.
    if (kind == OutputKind::Jpeg && recipe.lossless)
        picture.partInView = QRect();
    else if (std::optional<ShownPixels> pixels = shown.shownPixels(); pixels && pixels->file.path == source)
        picture.shown = std::move(pixels);
    return stampPicture(std::move(picture), recipe, fileName, kind);
}

StampedPicture stampPicture(OpenedPicture picture, const StampRecipe& recipe, const QString& fileName, OutputKind kind,
                            const std::function<void()>& decoderFree) {
    const bool jpeg = kind == OutputKind::Jpeg;
    const QString output = checkedOutput(recipe, fileName, kind);
    if (!picture.decoding && !picture.file.type) {
        const std::optional<QRect> inView = picture.partInView;
        // A JPEG whose blocks are to be kept, of which only a part is wanted back, waits to be
        // decoded until it is known whether the blocks can be kept; the whole of one decodes
        // alongside.
        QByteArray spare = std::move(picture.spare);
        picture = openPicture(picture.path, recipe.upright, std::move(picture.shown), std::move(picture.held),
                              !(jpeg && recipe.lossless && inView), &spare);
        picture.partInView = inView;
    }
    const StampDate date = stampDate(picture.path, recipe.dateSource);

    StampedPicture stamped;
    stamped.text = stampLine(recipe, date.time);
    stamped.captureDateMissing = date.captureDateMissing;

    std::optional<JpegPieces> kept;
    // The file of a picture whose blocks are kept goes to the disk as it is made, and takes its
    // place only once the picture has decoded for the window too.
    std::optional<JpegFileWriter> keptFile;
    if (jpeg && recipe.lossless) {
        try {
            kept = keptBlocksPieces(picture, recipe, stamped, [&](JpegPieces start) {
                keptFile.emplace(output);
                keptFile->start(std::move(start));
            });
        } catch (const PictureUnreadable&) {
            throw;
        } catch (const Error& e) {
            stamped.encodedWhole = message::encodedWhole(output, e.message());
        } catch (const std::bad_alloc&) {
            stamped.encodedWhole = message::encodedWhole(output, message::kOutOfMemory);
        }
    }
    QByteArray bytes;
    if (kept) {
        // The part the window shows is decoded only now, while the rest of the file is written:
        // until the blocks were kept, both cores had work.
        if (!keptFile) keptFile.emplace(output);
        keptFile->finish(*kept);
        if (picture.decoding) {
            stamped.picture = fromSource([&] { return picture.decoding->finish(); });
        } else {
            ShownSource part = sourceShown(picture);
            stamped.picture = std::move(part.picture);
            stamped.partOf = part.partOf;
            stamped.partOrigin = part.partOrigin;
        }
    } else {
        // The picture is decoded whole below, and says so where it cannot be; what went to the
        // disk of its blocks kept goes.
        keptFile.reset();
        if (!picture.decoding)
            picture.decoding = std::make_unique<DecodingPicture>(std::move(picture.file), picture.orientation);
        DecodingPicture& decoding = *picture.decoding;
        if (jpeg) {
            // A picture taken from the window whose rows would not have streamed frees the
            // decoder at once, as it would have once decoded whole.
            if (!uprightRowsStream(picture.format, picture.orientation)) {
                fromSource([&] { return decoding.size(); });
                fromSource([&] { return decoding.finish(); });
                if (decoderFree) decoderFree();
            }
            bytes = stampedBytes(output, [&] {
                const StampLayout layout =
                    layOutStamp(recipe, stamped.text, fromSource([&] { return decoding.size(); }));
                stamped.place = layout.place;
                const QList<JpegMarker> markers =
                    recipe.keepMetadata ? keptMarkers(picture.metadata, picture.orientation != 1) : QList<JpegMarker>{};
                return stampedJpegBytes(decoding, stamped.text, layout.font, stamped.place, *recipe.quality, markers,
                                        recipe.look);
            });
            stamped.picture = fromSource([&] { return decoding.finish(); });
        } else {
            stamped.picture = fromSource([&] { return decoding.finish(); });
            bytes = stampedBytes(output, [&] {
                const StampLayout layout = layOutStamp(recipe, stamped.text, stamped.picture.size());
                stamped.place = layout.place;
                UprightRows upright(stamped.picture);
                StampedCanvas canvas(
                    stamped.picture.size(), [&](int y) { return upright.row(y); }, stamped.text, layout.font,
                    stamped.place, recipe.look);
                return encodeBmp(canvas.rows());
            });
        }
    }
    if (keptFile)
        keptFile->written().commit();
    else
        writeFileAtomically(output, bytes);
    if (recipe.keepFileTime) stamped.remark = copyFileTime(picture.path, output);
    stamped.fileBytes = std::move(picture.jpegBytes);
    return stamped;
}

}  // namespace vm
