#include "core/settings_file.h"

#include "core/ini_file.h"

#include <variant>

namespace vm {

namespace {

using TextField = QString& (*)(StoredSettings&);
using NumberField = int& (*)(StoredSettings&);
using FlagField = bool& (*)(StoredSettings&);

struct Entry {
    const char* section;
    const char* key;
    std::variant<TextField, NumberField, FlagField> field;
};

constexpr char kSettings[] = "Settings";
constexpr char kFontStyle[] = "FontStyle";

// The one list of what settings.ini holds, in the order the close writes it.
const Entry kEntries[] = {
    {kSettings, "Font", TextField{[](StoredSettings& s) -> QString& { return s.session.font; }}},
    {kSettings, "Color", NumberField{[](StoredSettings& s) -> int& { return s.session.color; }}},
    {kSettings, "FontSize", NumberField{[](StoredSettings& s) -> int& { return s.session.fontSize; }}},
    {kSettings, "LabelTop", NumberField{[](StoredSettings& s) -> int& { return s.labelTop; }}},
    {kSettings, "LabelLeft", NumberField{[](StoredSettings& s) -> int& { return s.labelLeft; }}},
    {kFontStyle, "Bold", FlagField{[](StoredSettings& s) -> bool& { return s.bold; }}},
    {kFontStyle, "Italic", FlagField{[](StoredSettings& s) -> bool& { return s.italic; }}},
    {kFontStyle, "UnderLine", FlagField{[](StoredSettings& s) -> bool& { return s.underLine; }}},
    {kSettings, "Image", TextField{[](StoredSettings& s) -> QString& { return s.session.currentPicture; }}},
    {kSettings, "Date", TextField{[](StoredSettings& s) -> QString& { return s.session.date; }}},
    {kSettings, "DirPath", TextField{[](StoredSettings& s) -> QString& { return s.session.dirPath; }}},
    {kSettings, "DirAdded", TextField{[](StoredSettings& s) -> QString& { return s.session.dirAdded; }}},
    {kSettings, "Text", TextField{[](StoredSettings& s) -> QString& { return s.session.text; }}},
    {kSettings, "Level", TextField{[](StoredSettings& s) -> QString& { return s.session.level; }}},
    {kSettings, "Height", NumberField{[](StoredSettings& s) -> int& { return s.height; }}},
    {kSettings, "Width", NumberField{[](StoredSettings& s) -> int& { return s.width; }}},
};

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

StoredSettings readSettings(const QString& path, const StoredSettings& defaults) {
    const IniFile ini(path);
    StoredSettings values = defaults;
    StoredSettings fallback = defaults;
    for (const Entry& e : kEntries) {
        const QString section = QString::fromLatin1(e.section);
        const QString key = QString::fromLatin1(e.key);
        std::visit(Overloaded{
                       [&](TextField f) { f(values) = ini.readString(section, key, QString()); },
                       [&](NumberField f) { f(values) = ini.readInteger(section, key, f(fallback)); },
                       [&](FlagField f) { f(values) = ini.readBool(section, key, f(fallback)); },
                   },
                   e.field);
    }
    return values;
}

void writeSettings(const QString& path, const StoredSettings& values) {
    IniFile ini(path);
    StoredSettings source = values;
    for (const Entry& e : kEntries) {
        const QString section = QString::fromLatin1(e.section);
        const QString key = QString::fromLatin1(e.key);
        std::visit(Overloaded{
                       [&](TextField f) { ini.writeString(section, key, f(source)); },
                       [&](NumberField f) { ini.writeInteger(section, key, f(source)); },
                       [&](FlagField f) { ini.writeBool(section, key, f(source)); },
                   },
                   e.field);
    }
}

}  // namespace vm
