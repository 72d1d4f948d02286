#include "core/ini_file.h"

#include "core/error.h"
#include "core/integer_syntax.h"
#include "core/list_file.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

// How settings.ini is matched and written: section and key names match without regard to
// letter case and to blanks around them; the first section of a name and the first key within
// it count; a written entry replaces that key's line, or goes after the section's last entry,
// or into a new section at the end of the file. Line by line it is a list file: the same encoding
// rule, the same line ends on reading, CR LF on writing, and a replacement through a rename.

namespace vm {

namespace {

// Longest value a read returns; a longer one is cut, so that a hand-edited file of any size
// gives texts of a size the program is made for.
constexpr qsizetype kMaxValueLength = 2047;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

QStringView trim(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front())) text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back())) text.chop(1);
    return text;
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name of a section line "[name]"; nothing for any other line.
std::optional<QStringView> sectionName(QStringView line) {
    const QStringView trimmed = trim(line);
    if (!trimmed.startsWith(u'[')) return std::nullopt;
    const qsizetype close = trimmed.lastIndexOf(u']');
    if (close < 0) return std::nullopt;
    return trim(trimmed.sliced(1, close - 1));
}

struct Entry {
    QStringView key;
    QStringView value;
};

// Key and value of an entry line; nothing for a line without "=".
std::optional<Entry> parseEntry(QStringView line) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) return std::nullopt;
    return Entry{trim(line.first(equals)), trim(line.sliced(equals + 1))};
}

// Line numbers within a file's lines; -1 where there is no such line.
struct Location {
    qsizetype section = -1;    // the section's header line
    qsizetype lastEntry = -1;  // the section's last entry line
    qsizetype key = -1;        // the key's first entry line in the section
};

// Only the first section of a name counts.
Location locate(const QStringList& lines, QStringView section, QStringView key) {
    Location at;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        if (const auto name = sectionName(line)) {
            if (at.section >= 0) break;
            if (sameName(*name, section)) at.section = i;
            continue;
        }
        if (at.section < 0) continue;
        if (const auto entry = parseEntry(line)) {
            at.lastEntry = i;
            if (at.key < 0 && sameName(entry->key, key)) at.key = i;
        }
    }
    return at;
}

// Reads never fail: a file that cannot be read holds nothing.
QStringList linesForReading(const QString& path) {
    try {
        return loadListFile(path);
    } catch (const Error&) {
        return {};
    }
}

// A file that exists but cannot be read fails the write, so that its other sections and
// entries are not lost.
QStringList linesForWriting(const QString& path) {
    if (!QFileInfo::exists(path)) return {};
    return loadListFile(path);
}

QStringView unquoted(QStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

}  // namespace

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const QStringList lines = linesForReading(path_);
    const Location at = locate(lines, section, key);
    if (at.key < 0) return defaultValue;

    QStringView value = unquoted(parseEntry(lines[at.key])->value);
    if (value.size() > kMaxValueLength) {
        value.truncate(kMaxValueLength);
        if (value.back().isHighSurrogate()) value.chop(1);
    }
    return value.toString();
}

bool IniFile::hasSection(const QString& section) const {
    return locate(linesForReading(path_), section, QString()).section >= 0;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return locate(linesForReading(path_), section, key).key >= 0;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    return parseInteger(readString(section, key, QString())).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    writeEntries({{section, key, value}});
}

void IniFile::writeEntries(const QList<IniEntry>& entries) {
    QStringList lines = linesForWriting(path_);
    for (const IniEntry& e : entries) {
        const QString line = e.key + u'=' + e.value;
        const Location at = locate(lines, e.section, e.key);
        if (at.key >= 0) {
            lines[at.key] = line;
        } else if (at.section >= 0) {
            lines.insert(std::max(at.section, at.lastEntry) + 1, line);
        } else {
            if (!lines.isEmpty() && !trim(lines.last()).isEmpty()) lines.append(QString());
            lines.append(u'[' + e.section + u']');
            lines.append(line);
        }
    }
    saveListFile(path_, lines);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace vm
