// libFuzzer target for the icon decoder (icon directory, bitmap entries, PNG entries through
// the chunk check and Qt's PNG reader), as the program calls it on an .ico file's bytes.
// Built from the repository root (not part of the CMake build):
//   clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
//     -I. $(pkg-config --cflags Qt6Gui) fuzz/ico_fuzz.cpp picture/ico_decoder.cpp picture/bmp_decoder.cpp \
//     picture/flatten_on_white.cpp $(pkg-config --libs Qt6Gui) -o build-fuzz/ico_fuzz
// Run: build-fuzz/ico_fuzz -jobs=1 -max_total_time=600 build-fuzz/corpus/ico fuzz/seeds/ico

#include "core/error.h"
#include "fuzz/picture_checks.h"
#include "picture/ico_decoder.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Qt's PNG reader reports each damaged file as a warning; thousands a second say nothing.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QImage image;
    try {
        image = vm::decodeIco(QByteArrayView(data, qsizetype(size)));
    } catch (const vm::Error& e) {
        if (e.message() != QStringLiteral("Bitmap image is not valid")) vm::fuzz::fail("unexpected message");
        return 0;
    }
    vm::fuzz::checkPicture(image);
    return 0;
}
