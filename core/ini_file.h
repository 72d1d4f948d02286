#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace vm {

// One entry to write: its value under the key in the section.
struct IniEntry {
    QString section;
    QString key;
    QString value;
};

// The settings file: an INI text file in CR LF lines. Every call opens the file, does its
// work and closes it again. Reads never fail; a write that cannot be stored throws vm::Error
// and leaves the file as it was. Section and key names match without regard to letter case;
// where a section or a key within it appears twice, the first one is read and written.
class IniFile {
public:
    explicit IniFile(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    // Places the entries in their order, as the writes above would one after another, and
    // replaces the file once with the result.
    void writeEntries(const QList<IniEntry>& entries);

private:
    QString path_;
};

}  // namespace vm
