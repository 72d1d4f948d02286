/*
 * Turns a file into a list of lines and back. Loading cuts the raw bytes at a NUL, decodes them
 * and then splits; saving joins, encodes and leaves the replacement to writeFileAtomically.
 */
#include "core/list_file.h"

#include "core/atomic_file.h"
#include "core/messages.h"
#include "core/read_file.h"
#include "core/text_encoding.h"

#include <cerrno>

namespace vm {

namespace {

// Far beyond any list a person keeps; a larger file is not read in.
constexpr qint64 kMaxListFileBytes = qint64{1} << 30;

QStringList splitLines(QStringView text) {
    QStringList lines;
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.sliced(start, i - start).toString());
        // Skips the LF of a pair, which would otherwise add an empty entry: "a\r\n\r\nb" gives
        // "a", "" and "b".
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // After a final line end start equals size, so no empty entry follows it.
    if (start < size) lines.append(text.sliced(start).toString());
    return lines;
}

}  // namespace

QStringList loadListFile(const QString& path) {
    QByteArray bytes = readRegularFile(path, kMaxListFileBytes, systemMessage(EFBIG));

    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) bytes.truncate(nul);
    return splitLines(decodeText(bytes));
}

void saveListFile(const QString& path, const QStringList& entries) {
    QString text;
    qsizetype size = 0;
    // The 2 counts CR and LF.
    for (const QString& entry : entries) size += entry.size() + 2;
    text.reserve(size);
    for (const QString& entry : entries) {
        text += entry;
        text += u"\r\n";
    }
    writeFileAtomically(path, encodeText(text));
}

}  // namespace vm
