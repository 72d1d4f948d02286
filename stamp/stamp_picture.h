#pragma once

#include "core/error.h"
#include "picture/decoded_picture.h"
#include "picture/decoding_picture.h"
#include "picture/jpeg_metadata.h"
#include "picture/jpeg_splice.h"
#include "picture/picture_loader.h"
#include "stamp/preview.h"
#include "stamp/stamp_recipe.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vm {

// The one way a picture is stamped, for the batch and for "Cохранить как...": the picture file
// is read and decoded on a thread of its own while the encoder takes its rows with the stamp
// burnt in, and the output is written whole or not at all. The window then shows what the
// function returns, so what is shown is what was written.

enum class OutputKind { Jpeg, Bmp };

// What was stamped: the picture as decoded (upright, without the stamp), so that the window
// shows it without decoding it again, and the stamp's line and the corner of its text cell on
// it.
struct StampedPicture {
    DecodedPicture picture;
    // Set when picture is only the part in view that was asked for: the whole picture's size
    // and where the part stands on it.
    QSize partOf;
    QPoint partOrigin;
    QString text;
    bool captureDateMissing = false;  // the line holds the file time instead of a capture date
    QPoint place;
    // Empty, or why the output, written, did not get its source's modification time
    // (message::cannotKeepFileTime); the user asked for the time and is told.
    QString remark;
    // Empty, or why a JPEG output that was to keep its source's blocks was encoded whole
    // instead (message::encodedWhole), for the status bar.
    QString encodedWhole;
    // Where the rows drawn on began, as a share of the picture's height, when its blocks were
    // kept and its data had to be parsed that far: how far the next picture's rows are worth
    // finding beforehand.
    std::optional<double> keptRowsFrom;
    // The source file's bytes, which nothing else holds once the stamped source is gone: memory
    // the next picture's file may be read into (see readRegularFile).
    QByteArray fileBytes;
};

// The source picture cannot be read; nothing was written.
class PictureUnreadable : public Error {
public:
    using Error::Error;
};

// A picture file opened for stamping: read whole, its metadata and orientation known, and
// decoding on a thread of its own.
struct OpenedPicture {
    QString path;
    bool upright = false;  // turned as its EXIF orientation says
    PictureFormat format = PictureFormat::Jpeg;
    JpegMetadata metadata;
    int orientation = 1;
    QByteArray jpegBytes;  // the file when it is a JPEG, shared with the decoder
    std::unique_ptr<DecodingPicture> decoding;
    // The file while its decoding waits: a JPEG whose blocks are to be kept is decoded whole only
    // should they not be, and otherwise only as far as partInView asks.
    PictureFile file;
    // The part of the picture that the window will show, when only that is needed back.
    std::optional<QRect> partInView;
    // Where the MCU rows of jpegBytes start, when found before the picture's turn.
    std::optional<ScanRowIndex> rowIndex;
    // Before the picture is opened: what the window shows of the file at path, taken instead of
    // decoding it again where the file still holds the same bytes, turned the same way.
    std::optional<ShownPixels> shown;
    // What the window holds of the file at path around the part in view: its bytes are taken
    // where the file still holds them, and then the part is shown again as it is. Once the
    // picture is opened, only such a part stays.
    std::optional<HeldPart> held;
    // Before the picture is opened: memory its file may be read into.
    QByteArray spare;
};

// Throws PictureUnreadable as stampPicture does.
OpenedPicture openPicture(const QString& source, bool upright);
// The same for a picture whose blocks are to be kept: a JPEG is not decoded. Its file may be
// read into the memory of spare (see readRegularFile).
OpenedPicture openForKeptBlocks(const QString& source, bool upright, QByteArray* spare = nullptr);
// Where the MCU rows of such a picture start, down to rowsFrom (a share of its height, see
// keptRowsFrom), so that its turn parses no more than its stamp's rows; nothing for a picture
// that needs no such index.
std::optional<ScanRowIndex> keptRowsOf(const OpenedPicture& picture, double rowsFrom);

// Stamps the picture file source as recipe says and writes it under fileName with its
// extension replaced by the kind's. A JPEG written from a JPEG with recipe.lossless keeps the
// source's blocks but those under the stamp (see restampJpegBlocks); where that cannot be done
// it is encoded whole as usual, and encodedWhole says why. Throws PictureUnreadable with the picture's own message
// (message::cannotOpenPicture, unknownPictureType, cannotOpenFile) when the source cannot be
// read; vm::Error naming the output file when it cannot be made (message::cannotSavePicture:
// no memory, a size the format cannot hold) or written (the messages of writeFileAtomically).
StampedPicture stampPicture(const QString& source, const StampRecipe& recipe, const QString& fileName, OutputKind kind);
// The same, taking the pixels from what shown holds of source where that is still the file's
// (see OpenedPicture::shown); a JPEG that keeps its blocks returns none, as its output needs
// none.
StampedPicture stampPicture(const QString& source, const StampRecipe& recipe, const QString& fileName, OutputKind kind,
                            const Preview& shown);

// The same for a picture already opened for the recipe's upright choice, or only named by its
// path, with what is shown of it perhaps. decoderFree, when
// given, is called on the calling thread as soon as the picture has decoded while its encoding
// has yet to begin, which happens to a picture whose rows do not stream (see
// uprightRowsStream): then the next picture can decode while this one encodes.
StampedPicture stampPicture(OpenedPicture picture, const StampRecipe& recipe, const QString& fileName, OutputKind kind,
                            const std::function<void()>& decoderFree = {});

// The JPEG bytes of a picture that is still decoding, with text burnt in at place as look
// draws it: the encoder takes each row as soon as the decoder has written it. Errors of the
// picture are thrown as PictureUnreadable. Written by stampPicture; given a paced decoder by
// tests.
QByteArray stampedJpegBytes(DecodingPicture& picture, const QString& text, const StampFont& font, QPoint place,
                            int quality, const QList<JpegMarker>& markers = {}, const StampLook& look = {});

}  // namespace vm
