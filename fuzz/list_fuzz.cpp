// libFuzzer target for list.txt: the bytes are loaded as the program loads its picture list;
// the entries, saved and loaded again, come back the same and in the same order.
// Build and run with the others (see fuzz/run.sh), or alone:
//   bash fuzz/run.sh --only=list --seconds=600
//   build-fuzz/fuzz/list_fuzz build-fuzz/corpus/list fuzz/seeds/list
// The seeds come from fuzz/make_seeds.cpp.

#include "core/error.h"
#include "core/list_file.h"
#include "fuzz/check_failure.h"
#include "fuzz/scratch_folder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

// An entry holding a line end or a NUL could not be saved as one line, but a load never makes
// one: lines end at CR and LF, and reading stops at NUL. So every loaded entry must come back.
bool fitsOnOneLine(const QString& entry) {
    return std::none_of(entry.begin(), entry.end(), [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\0'; });
}

QStringList load(const QString& path) {
    try {
        return vm::loadListFile(path);
    } catch (const vm::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        vm::fuzz::fail("list.txt could not be loaded");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input = vm::fuzz::writeScratchFile(QStringLiteral("list.txt"), QByteArrayView(data, qsizetype(size)));
    const QStringList entries = load(input);
    if (!std::all_of(entries.begin(), entries.end(), fitsOnOneLine)) vm::fuzz::fail("an entry spans lines");

    const QString copy = vm::fuzz::scratchFolder() + QStringLiteral("/saved.txt");
    try {
        vm::saveListFile(copy, entries);
    } catch (const vm::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        vm::fuzz::fail("list.txt could not be saved");
    }
    const QStringList again = load(copy);
    if (again != entries) {
        std::fprintf(stderr, "%lld entries saved, %lld loaded back\n", static_cast<long long>(entries.size()),
                     static_cast<long long>(again.size()));
        for (qsizetype i = 0; i < std::min(entries.size(), again.size()); ++i) {
            if (entries[i] != again[i]) {
                std::fprintf(stderr, "entry %lld saved as \"%s\", loaded back as \"%s\"\n", static_cast<long long>(i),
                             qPrintable(entries[i]), qPrintable(again[i]));
                break;
            }
        }
        vm::fuzz::fail("the list changed on its way through list.txt");
    }
    return 0;
}
