// libFuzzer target for the icon decoder (icon directory, bitmap entries, PNG entries through
// the chunk check and Qt's PNG reader), as the program calls it on an .ico file's bytes.
// Build and run with the others (see fuzz/run.sh), or alone:
//   bash fuzz/run.sh --only=ico --seconds=600
//   build-fuzz/fuzz/ico_fuzz build-fuzz/corpus/ico fuzz/seeds/ico
// The seeds come from fuzz/make_seeds.cpp.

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
        vm::fuzz::checkBitmapRefusal(e.message());
        return 0;
    }
    vm::fuzz::checkPicture(image);
    return 0;
}
