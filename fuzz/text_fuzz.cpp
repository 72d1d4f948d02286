// libFuzzer target for the text encoding of settings.ini and list.txt: any text the program
// holds, written with encodeText and read with decodeText, comes back the same. The texts are
// the bytes decoded as the files are read, and the bytes taken as UTF-16.
// Build and run with the others (see fuzz/run.sh), or alone:
//   bash fuzz/run.sh --only=text --seconds=600
//   build-fuzz/fuzz/text_fuzz build-fuzz/corpus/text fuzz/seeds/text
// The seeds come from fuzz/make_seeds.cpp.

#include "core/text_encoding.h"
#include "fuzz/check_failure.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

bool hasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            return true;
        }
    }
    return false;
}

void checkRoundTrip(const char* what, const QString& text) {
    const QByteArray bytes = vm::encodeText(text);
    const QString back = vm::decodeText(bytes);
    if (back != text) {
        std::fprintf(stderr, "%s: %lld characters written as %lld bytes, read back as %lld characters\n", what,
                     static_cast<long long>(text.size()), static_cast<long long>(bytes.size()),
                     static_cast<long long>(back.size()));
        vm::fuzz::fail("a text changed on its way through encodeText and decodeText");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString decoded = vm::decodeText(bytes);
    // Both readings of bytes, Windows-1251 and valid UTF-8, give whole characters only.
    if (hasLoneSurrogate(decoded)) vm::fuzz::fail("decodeText made a lone surrogate");
    checkRoundTrip("decoded bytes", decoded);

    // A lone surrogate is no character: UTF-8 has no bytes for it, so a text holding one cannot
    // come back and is only encoded and decoded here, for the sanitizers to watch. Every text the
    // program reads or is typed in holds whole characters.
    QString utf16(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(utf16.data(), data, size / 2 * sizeof(char16_t));
    if (hasLoneSurrogate(utf16)) {
        vm::decodeText(vm::encodeText(utf16));
    } else {
        checkRoundTrip("UTF-16", utf16);
    }
    return 0;
}
