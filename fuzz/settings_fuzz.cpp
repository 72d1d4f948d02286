// libFuzzer target for settings.ini: the bytes are read as the program reads its settings at
// start; what was read, written as the close writes it and read again, comes back the same.
// Build and run with the others (see fuzz/run.sh), or alone:
//   bash fuzz/run.sh --only=settings --seconds=600
//   build-fuzz/fuzz/settings_fuzz build-fuzz/corpus/settings fuzz/seeds/settings
// The seeds come from fuzz/make_seeds.cpp.

#include "core/error.h"
#include "core/settings_file.h"
#include "fuzz/check_failure.h"
#include "fuzz/scratch_folder.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

// A value is read without the blanks at its ends and without one pair of enclosing quote marks,
// and written as it stands; a text that has either therefore loses it on the next read.
QString asReadBack(const QString& text) {
    QStringView value = text;
    while (!value.isEmpty() && isBlank(value.front())) value = value.sliced(1);
    while (!value.isEmpty() && isBlank(value.back())) value.chop(1);
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value.toString();
}

void checkText(const char* name, const QString& written, const QString& read) {
    if (read != asReadBack(written)) {
        std::fprintf(stderr, "%s written as \"%s\", read back as \"%s\"\n", name, qPrintable(written),
                     qPrintable(read));
        vm::fuzz::fail("a text changed on its way through settings.ini");
    }
}

void checkNumber(const char* name, int written, int read) {
    if (read != written) {
        std::fprintf(stderr, "%s written as %d, read back as %d\n", name, written, read);
        vm::fuzz::fail("a number or flag changed on its way through settings.ini");
    }
}

void checkSame(const vm::StoredSettings& w, const vm::StoredSettings& r) {
    checkText("Font", w.session.font, r.session.font);
    checkText("Image", w.session.currentPicture, r.session.currentPicture);
    checkText("Date", w.session.date, r.session.date);
    checkText("DirPath", w.session.dirPath, r.session.dirPath);
    checkText("DirAdded", w.session.dirAdded, r.session.dirAdded);
    checkText("Text", w.session.text, r.session.text);
    checkText("Level", w.session.level, r.session.level);
    checkNumber("Color", w.session.color, r.session.color);
    checkNumber("FontSize", w.session.fontSize, r.session.fontSize);
    checkNumber("LabelTop", w.labelTop, r.labelTop);
    checkNumber("LabelLeft", w.labelLeft, r.labelLeft);
    checkNumber("Bold", w.bold, r.bold);
    checkNumber("Italic", w.italic, r.italic);
    checkNumber("UnderLine", w.underLine, r.underLine);
    checkNumber("Height", w.height, r.height);
    checkNumber("Width", w.width, r.width);
}

// Every number and flag at the given value. The two reads get different ones, so that an entry
// the write left out shows as a change instead of reading as the same default twice.
vm::StoredSettings defaultsOf(int number, bool flag) {
    vm::StoredSettings s;
    s.session.color = s.session.fontSize = number;
    s.labelLeft = s.labelTop = s.width = s.height = number;
    s.bold = s.italic = s.underLine = flag;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input =
        vm::fuzz::writeScratchFile(QStringLiteral("settings.ini"), QByteArrayView(data, qsizetype(size)));
    const vm::StoredSettings read = vm::readSettings(input, defaultsOf(-7, true));

    const QString copy = vm::fuzz::scratchFolder() + QStringLiteral("/written.ini");
    QFile::remove(copy);
    try {
        vm::writeSettings(copy, read);
    } catch (const vm::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        vm::fuzz::fail("settings.ini could not be written");
    }
    checkSame(read, vm::readSettings(copy, defaultsOf(-8, false)));
    return 0;
}
