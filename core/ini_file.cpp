#include "core/ini_file.h"

#include "core/error.h"
#include "core/integer_syntax.h"
#include "core/list_file.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

// The settings file follows the Windows profile functions, so that a file written by hand or
// on the other platform reads the same. Line by line it is a list file: the same encoding
// rule, the same line ends on reading, CR LF on writing, and a replacement through a rename.

namespace vm {

namespace {

// Longest value a read returns: the profile functions fill a buffer of 2048 characters.
constexpr qsizetype kMaxValueLength = 2047;

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

QStringView Trim(QStringView text) {
    while (!text.isEmpty() && IsBlank(text.front())) text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back())) text.chop(1);
    return text;
}

bool SameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name of a section line "[name]"; nothing for any other line.
std::optional<QStringView> SectionName(QStringView line) {
    const QStringView trimmed = Trim(line);
    if (!trimmed.startsWith(u'[')) return std::nullopt;
    const qsizetype close = trimmed.lastIndexOf(u']');
    if (close < 0) return std::nullopt;
    return Trim(trimmed.sliced(1, close - 1));
}

struct Entry {
    QStringView key;
    QStringView value;
};

// Key and value of an entry line; nothing for a line without "=".
std::optional<Entry> ParseEntry(QStringView line) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) return std::nullopt;
    return Entry{Trim(line.first(equals)), Trim(line.sliced(equals + 1))};
}

// Line numbers within a file's lines; -1 where there is no such line.
struct Location {
    qsizetype section = -1;    // the section's header line
    qsizetype lastEntry = -1;  // the section's last entry line
    qsizetype key = -1;        // the key's first entry line in the section
};

// Only the first section of a name counts, as with the profile functions.
Location Locate(const QStringList& lines, QStringView section, QStringView key) {
    Location at;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        if (const auto name = SectionName(line)) {
            if (at.section >= 0) break;
            if (SameName(*name, section)) at.section = i;
            continue;
        }
        if (at.section < 0) continue;
        if (const auto entry = ParseEntry(line)) {
            at.lastEntry = i;
            if (at.key < 0 && SameName(entry->key, key)) at.key = i;
        }
    }
    return at;
}

// Reads never fail: a file that cannot be read holds nothing.
QStringList LinesForReading(const QString& path) {
    try {
        return LoadListFile(path);
    } catch (const Error&) {
        return {};
    }
}

// A file that exists but cannot be read fails the write, so that its other sections and
// entries are not lost.
QStringList LinesForWriting(const QString& path) {
    if (!QFileInfo::exists(path)) return {};
    return LoadListFile(path);
}

QStringView Unquoted(QStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

}  // namespace

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    const QStringList lines = LinesForReading(path_);
    const Location at = Locate(lines, section, key);
    if (at.key < 0) return defaultValue;

    QStringView value = Unquoted(ParseEntry(lines[at.key])->value);
    if (value.size() > kMaxValueLength) {
        value.truncate(kMaxValueLength);
        if (value.back().isHighSurrogate()) value.chop(1);
    }
    return value.toString();
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    return ParseInteger(ReadString(section, key, QString())).value_or(defaultValue);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    QStringList lines = LinesForWriting(path_);
    const QString entry = key + u'=' + value;
    const Location at = Locate(lines, section, key);
    if (at.key >= 0) {
        lines[at.key] = entry;
    } else if (at.section >= 0) {
        lines.insert(std::max(at.section, at.lastEntry) + 1, entry);
    } else {
        if (!lines.isEmpty() && !Trim(lines.last()).isEmpty()) lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(entry);
    }
    SaveListFile(path_, lines);
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace vm
