// libFuzzer target for the JPEG decoder, as the program calls it on a .jpg file's bytes: every
// picture that comes back is whole and opaque, every refusal gives one of the program's reasons
// (see vm::fuzz::checkJpegRefusal), and a part of a picture decodes alone as in the whole.
// Build and run with the others (see fuzz/run.sh), or alone:
//   bash fuzz/run.sh --only=jpeg --seconds=600
//   build-fuzz/fuzz/jpeg_fuzz -rss_limit_mb=6144 build-fuzz/corpus/jpeg fuzz/seeds/jpeg
// The seeds come from fuzz/make_seeds.cpp.

#include "core/error.h"
#include "fuzz/check_failure.h"
#include "fuzz/picture_checks.h"
#include "picture/jpeg_codec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Not copied, so that the sanitizer sees a read one byte past the end.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QImage image;
    try {
        image = vm::decodeJpeg(bytes);
    } catch (const vm::Error& e) {
        vm::fuzz::checkJpegRefusal(e.message());
        return 0;
    }
    vm::fuzz::checkPicture(image);
    // A part of a picture that decodes whole decodes alone to the same pixels, and its header
    // gives the same size.
    if (vm::jpegPictureSize(bytes) != image.size()) vm::fuzz::fail("the header gives another size");
    const QRect middle(image.width() / 3, image.height() / 3, image.width() / 3 + 1, image.height() / 3 + 1);
    const QImage part = vm::decodeJpegPart(bytes, middle);
    if (part != image.copy(middle & image.rect())) vm::fuzz::fail("a part decodes otherwise than the whole");
    return 0;
}
