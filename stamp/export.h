#pragma once

#include "stamp/preview.h"
#include "stamp/stamp_label.h"

#include <QString>

namespace vm {

// Burn the stamp into the preview's picture and write it under fileName with its extension
// replaced. The file is replaced whole or not at all. Errors are thrown as vm::Error.

// level: the quality as text in the settings' integer syntax; its low 8 bits go to libjpeg.
// A level that is not a whole number fails before any file is touched.
void exportStampedJpeg(const QString& fileName, const StampLabel& label, const Preview& preview, const QString& level);

void exportStampedBmp(const QString& fileName, const StampLabel& label, const Preview& preview);

// The quality libjpeg is given for a level text; throws as ExportStampedJpeg does.
int jpegQualityFromLevel(const QString& level);

}  // namespace vm
