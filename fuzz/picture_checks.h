#pragma once

// What every picture a decoder returns must be, whatever bytes it was given, and what every
// refusal must say.

#include "core/messages.h"
#include "fuzz/check_failure.h"
#include "picture/picture_limits.h"

#include <QImage>
#include <QStringList>

namespace vm::fuzz {

// The allocator fills fresh memory with 0xBE, so a pixel that the decoder never wrote shows as
// alpha 0xBE below instead of passing unseen.
inline void checkPicture(const QImage& image) {
    if (image.isNull()) fail("null picture returned");
    if (image.format() != QImage::Format_RGB32) fail("not Format_RGB32");
    if (qint64{image.width()} * image.height() > kMaxPicturePixels) fail("larger than the pixel cap");
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0xFF) fail("a pixel is not opaque (never written?)");
        }
    }
}

// A BMP or icon decoder refuses with one of its two reasons, word for word.
inline void checkBitmapRefusal(const QString& text) {
    if (text != message::kPictureDamaged && text != message::kPictureTooLarge) fail("not a bitmap refusal");
}

// The JPEG decoder's refusals: the program's own reasons as they stand, or a reason with
// libjpeg's words after it, one line of them; a cut file only with the words of a cut.
inline void checkJpegRefusal(const QString& text) {
    if (text == message::kPictureTooLarge || text == message::kPictureTooMuchWork || text == message::kOutOfMemory)
        return;
    static const QStringList kCutWords = {QStringLiteral("Premature end of JPEG file"),
                                          QStringLiteral("Corrupt JPEG data: premature end of data segment"),
                                          QStringLiteral("Premature end of input file")};
    for (const QString& reason : {message::kPictureDamaged, message::kPictureTruncated, message::kJpegUnsupported}) {
        const QString start = reason + QStringLiteral(" (libjpeg: ");
        if (!text.startsWith(start) || !text.endsWith(u')')) continue;
        const QString words = text.sliced(start.size()).chopped(1);
        if (words.isEmpty() || words.contains(u'\n')) fail("libjpeg's words are missing or broken");
        if ((reason == message::kPictureTruncated) != kCutWords.contains(words)) fail("a cut told as another fault");
        return;
    }
    fail("not a JPEG refusal");
}

}  // namespace vm::fuzz

extern "C" const char* __asan_default_options() {
    return "max_malloc_fill_size=2147483647:malloc_fill_byte=190";
}
