// libFuzzer target for what the program reads of a JPEG's header besides its pixels: the
// marker walk, then the EXIF through libexif as the stamp's date and the upright option read
// it, and as a kept copy rewrites it.
// Built and run by fuzz/run.sh (--only=jpeg_metadata).

#include "fuzz/picture_checks.h"
#include "picture/exif_data.h"
#include "picture/jpeg_metadata.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    bool complete = true;
    const vm::JpegMetadata found = vm::jpegMetadata(bytes, &complete);
    // Every payload found is a part of the input.
    qsizetype total = found.exif.size() + found.xmp.size();
    for (const QByteArray& chunk : found.icc) total += chunk.size();
    if (total > qsizetype(size)) vm::fuzz::fail("more metadata than input");

    // The EXIF is also fed straight in, so that libexif sees the whole input, not only what
    // the walker lets through.
    for (const QByteArray& exif : {found.exif, QByteArray("Exif\0\0", 6) + bytes.toByteArray()}) {
        const vm::ExifFacts facts = vm::readExif(exif);
        if (facts.orientation < 1 || facts.orientation > 8) vm::fuzz::fail("orientation out of range");
        if (facts.captureTime && !facts.captureTime->isValid()) vm::fuzz::fail("invalid capture time");
        for (const bool turned : {false, true}) {
            const QByteArray rewritten = vm::exifForOutput(exif, turned);
            if (rewritten.size() > 65533) vm::fuzz::fail("EXIF too large for its marker");
            // What is written can be read again, and says it is upright once turned.
            if (turned && !rewritten.isEmpty() && vm::readExif(rewritten).orientation != 1)
                vm::fuzz::fail("turned EXIF not upright");
        }
    }
    return 0;
}
