#include "stamp/export.h"

#include "core/atomic_file.h"
#include "core/error.h"
#include "core/integer_syntax.h"
#include "picture/bmp_writer.h"
#include "picture/file_name.h"
#include "picture/jpeg_codec.h"
#include "stamp/stamped_canvas.h"

namespace vm {

int jpegQualityFromLevel(const QString& level) {
    const std::optional<int> q = parseInteger(level);
    if (!q) throw Error(QStringLiteral("'%1' is not a valid integer value").arg(level));
    return *q & 0xFF;
}

void exportStampedJpeg(const QString& fileName, const StampLabel& label, const Preview& preview, const QString& level) {
    const StampedCanvas canvas(preview, label);
    const int quality = jpegQualityFromLevel(level);
    const QByteArray bytes = encodeJpeg(canvas.rows(), quality);
    writeFileAtomically(outputName(fileName, QStringLiteral(".jpg")), bytes);
}

void exportStampedBmp(const QString& fileName, const StampLabel& label, const Preview& preview) {
    const StampedCanvas canvas(preview, label);
    writeFileAtomically(outputName(fileName, QStringLiteral(".bmp")), encodeBmp(canvas.rows()));
}

}  // namespace vm
