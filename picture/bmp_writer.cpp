#include "picture/bmp_writer.h"

#include "core/error.h"
#include "core/messages.h"

#include <QtEndian>

#include <cstdint>
#include <limits>

namespace vm {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kPixelOffset = kFileHeaderSize + kInfoHeaderSize;

class HeaderWriter {
public:
    explicit HeaderWriter(char* out) : out_(out) {}
    void u16(std::uint16_t v) {
        qToLittleEndian(v, out_);
        out_ += 2;
    }
    void u32(std::uint32_t v) {
        qToLittleEndian(v, out_);
        out_ += 4;
    }
    void i32(std::int32_t v) {
        qToLittleEndian(v, out_);
        out_ += 4;
    }

private:
    char* out_;
};

}  // namespace

QByteArray encodeBmp(const CanvasRows& rows) {
    const std::int64_t rowBytes = std::int64_t{rows.width} * 4;
    const std::int64_t imageBytes = rowBytes * rows.height;
    // Both sizes are 32-bit fields of the file header.
    if (rows.width < 0 || rows.height < 0 ||
        imageBytes > std::int64_t{std::numeric_limits<std::uint32_t>::max()} - kPixelOffset) {
        throw Error(message::bmpCannotHold(rows.width, rows.height));
    }

    QByteArray file(static_cast<qsizetype>(kPixelOffset + imageBytes), Qt::Uninitialized);
    HeaderWriter header(file.data());
    header.u16(0x4D42);  // "BM"
    header.u32(static_cast<std::uint32_t>(kPixelOffset + imageBytes));
    header.u16(0);
    header.u16(0);
    header.u32(kPixelOffset);

    header.u32(kInfoHeaderSize);
    header.i32(rows.width);
    header.i32(rows.height);  // positive: rows are stored bottom-up
    header.u16(1);            // planes
    header.u16(32);           // bits per pixel
    header.u32(0);            // BI_RGB
    header.u32(static_cast<std::uint32_t>(imageBytes));
    header.i32(0);  // horizontal pixels per metre: none recorded, as for a screen bitmap
    header.i32(0);  // vertical pixels per metre
    header.u32(0);  // colours used: none, there is no colour table
    header.u32(0);  // important colours

    // 4 bytes per pixel keep every row a multiple of 4 bytes, so rows need no padding.
    char* out = file.data() + kPixelOffset;
    for (int y = rows.height - 1; y >= 0; --y) {
        const unsigned char* in = rows.row(y);
        for (int x = 0; x < rows.width; ++x, in += 4, out += 4) {
            out[0] = static_cast<char>(in[0]);
            out[1] = static_cast<char>(in[1]);
            out[2] = static_cast<char>(in[2]);
            out[3] = 0;
        }
    }
    return file;
}

}  // namespace vm
