#include "stamp/export.h"

#include "core/atomic_file.h"
#include "core/error.h"
#include "core/integer_syntax.h"
#include "picture/bmp_writer.h"
#include "picture/jpeg_codec.h"
#include "picture/output_name.h"
#include "stamp/stamped_canvas.h"

namespace vm {

int JpegQualityFromLevel(const QString& level) {
    const std::optional<int> q = ParseInteger(level);
    if (!q) throw Error(QStringLiteral("'%1' is not a valid integer value").arg(level));
    return *q & 0xFF;
}

void ExportStampedJpeg(const QString& fileName, const StampLabel& label, const Preview& preview,
                       const QString& level) {
    const StampedCanvas canvas(preview, label);
    const int quality = JpegQualityFromLevel(level);
    const QByteArray bytes = EncodeJpeg(canvas.rows(), quality);
    WriteFileAtomically(OutputName(fileName, QStringLiteral(".jpg")), bytes);
}

void ExportStampedBmp(const QString& fileName, const StampLabel& label, const Preview& preview) {
    const StampedCanvas canvas(preview, label);
    WriteFileAtomically(OutputName(fileName, QStringLiteral(".bmp")), EncodeBmp(canvas.rows()));
}

}  // namespace vm
