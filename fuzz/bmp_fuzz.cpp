// libFuzzer target for the BMP decoder, as the program calls it on a .bmp file's bytes.
// Build and run with the others (see fuzz/run.sh), or alone:
//   bash fuzz/run.sh --only=bmp --seconds=600
//   build-fuzz/fuzz/bmp_fuzz build-fuzz/corpus/bmp fuzz/seeds/bmp
// The seeds come from fuzz/make_seeds.cpp.

#include "core/error.h"
#include "fuzz/picture_checks.h"
#include "picture/bmp_decoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QImage image;
    try {
        image = vm::decodeBmp(QByteArrayView(data, qsizetype(size)));
    } catch (const vm::Error& e) {
        vm::fuzz::checkBitmapRefusal(e.message());
        return 0;
    }
    vm::fuzz::checkPicture(image);
    // No picture outgrows its data: an uncompressed pixel takes at least 1 bit, and a two-byte
    // run-length code yields at most 255 pixels.
    if (qint64{image.width()} * image.height() > qint64(size) * 128) vm::fuzz::fail("more pixels than the data holds");
    return 0;
}
