// libFuzzer target for writing a JPEG again with only the blocks under a drawing encoded anew,
// as the program does for a JPEG whose blocks are kept: whatever the bytes, either the blocks
// are refused with a reason (and the program then encodes the picture whole), or the output is
// a JPEG of the same size that decodes to the source's pixels away from the drawing, and the same
// JPEG when where its rows start was found beforehand.
// Build and run with the others (see fuzz/run.sh), or alone:
//   bash fuzz/run.sh --only=jpeg_blocks --seconds=600
//   build-fuzz/fuzz/jpeg_blocks_fuzz -rss_limit_mb=6144 build-fuzz/corpus/jpeg_blocks fuzz/seeds/jpeg
// The seeds are the decoder's (fuzz/seeds/jpeg).

#include "core/error.h"
#include "fuzz/check_failure.h"
#include "picture/jpeg_blocks.h"
#include "picture/jpeg_codec.h"

#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// Past the drawing, an MCU of up to 32 pixels that it touches and the MCU beyond, which chroma
// upsampling reaches.
constexpr int kMargin = 64;

// Larger pictures are left to the decoder's own target: this one decodes each input twice and
// keeps every coefficient besides, which for the largest picture accepted is more memory than
// run.sh gives a target.
constexpr long long kMaxPixels = 1LL << 22;

// The size the frame header claims, walking the segments before it; 0 when none is found.
long long claimedPixels(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 2;
    while (at + 9 <= size && data[at] == 0xFF) {
        const int marker = data[at + 1];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            const long long height = data[at + 5] << 8 | data[at + 6], width = data[at + 7] << 8 | data[at + 8];
            return width * height;
        }
        at += 2 + static_cast<std::size_t>(data[at + 2] << 8 | data[at + 3]);
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Not copied, so that the sanitizer sees a read one byte past the end.
    if (claimedPixels(data, size) > kMaxPixels) return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QImage source;
    bool readable = true;
    try {
        source = vm::decodeJpeg(bytes);
    } catch (const vm::Error&) {
        readable = false;
    }
    const QRect drawn = readable ? QRect(source.width() / 3, source.height() / 3, 9, 5) : QRect(0, 0, 9, 5);
    QByteArray output;
    try {
        output = vm::restampJpegBlocks(bytes, drawn, [drawn](QImage& band, QPoint origin) {
                     QPainter(&band).fillRect(drawn.translated(-origin), Qt::black);
                 }).joined();
    } catch (const vm::Error& e) {
        if (e.message().isEmpty()) vm::fuzz::fail("refused without a reason");
        return 0;
    }
    // Where the rows start, found beforehand part of the way down, changes nothing.
    if (const std::optional<vm::ScanRowIndex> rows = vm::indexJpegRows(bytes, 0.5)) {
        const QByteArray again = vm::restampJpegBlocks(
                                     bytes, drawn,
                                     [drawn](QImage& band, QPoint origin) {
                                         QPainter(&band).fillRect(drawn.translated(-origin), Qt::black);
                                     },
                                     {}, &*rows)
                                     .joined();
        if (again != output) vm::fuzz::fail("rows found beforehand changed the output");
    }
    // The program writes nothing from a source the decoder refuses: only a safe run matters.
    if (!readable) return 0;
    // A part decoded from its own rows, as the window decodes one, is the whole picture's there.
    const QRect part =
        QRect(source.width() / 4, source.height() / 2, source.width() / 2 + 1, source.height() / 3 + 1) & source.rect();
    const std::optional<vm::ScanRowIndex> rows = vm::indexJpegRows(bytes);
    if (const std::optional<QImage> fromRows = vm::decodeJpegRows(bytes, part, rows ? &*rows : nullptr)) {
        if (*fromRows != source.copy(part)) vm::fuzz::fail("a part decoded from its rows differs");
    }
    QImage result;
    try {
        result = vm::decodeJpeg(output);
    } catch (const vm::Error&) {
        vm::fuzz::fail("the output does not decode");
    }
    if (result.size() != source.size()) vm::fuzz::fail("the output's size differs");
    const QRect changeable = drawn.adjusted(-kMargin, -kMargin, kMargin, kMargin);
    for (int y = 0; y < source.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(result.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            if (a[x] != b[x] && !changeable.contains(x, y)) vm::fuzz::fail("a pixel away from the drawing changed");
        }
    }
    return 0;
}
