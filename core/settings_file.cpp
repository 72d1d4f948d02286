/*
 * Carries the program's stored choices between StoredSettings and the ini file. Tables pair a
 * section and key with a small function that returns a reference to the matching field, and
 * reading and writing walk the same tables, so a plain entry is added in one place and the table
 * order is the order of writing. Reading starts from a copy of the defaults and overwrites it
 * entry by entry. Writing first gathers a list of entries, leaving out newer options the file has
 * no need of, and hands the list over in a single call.
 */
#include "core/settings_file.h"

#include "core/ini_file.h"

#include <algorithm>
#include <variant>

namespace vm {

namespace {

using TextField = QString& (*)(StoredSettings&);
using NumberField = int& (*)(StoredSettings&);
using FlagField = bool& (*)(StoredSettings&);

// The type of function held in field also decides the stored form: text as it is, a number in
// decimal, a flag as 1 or 0. Because the function returns a reference, one entry serves both for
// assigning and for fetching.
struct StoredEntry {
    const char* section;
    const char* key;
    std::variant<TextField, NumberField, FlagField> field;
};

constexpr char kSettings[] = "Settings";
constexpr char kFontStyle[] = "FontStyle";

// The one list of what settings.ini holds, in the order the close writes it.
const StoredEntry kEntries[] = {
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

constexpr char kExtra[] = "Extra";
// An enum cannot bind to the int& of a NumberField, so this key stays out of the tables and is
// converted by hand on reading and on writing.
constexpr char kDateSource[] = "DateSource";

// The options of "Дополнительно...", after the sixteen entries in their own section.
const StoredEntry kExtraFlags[] = {
    {kExtra, "Upright", FlagField{[](StoredSettings& s) -> bool& { return s.session.upright; }}},
    {kExtra, "KeepMetadata", FlagField{[](StoredSettings& s) -> bool& { return s.session.keepMetadata; }}},
    {kExtra, "KeepFileTime", FlagField{[](StoredSettings& s) -> bool& { return s.session.keepFileTime; }}},
    {kExtra, "Lossless", FlagField{[](StoredSettings& s) -> bool& { return s.session.lossless; }}},
};

constexpr char kStampHeight[] = "StampHeight";
constexpr char kBacking[] = "Backing";

// The stamp's place while its height is on, written and read with it.
const StoredEntry kStampPlace[] = {
    {kExtra, "StampAcross", NumberField{[](StoredSettings& s) -> int& { return s.stampAcross; }}},
    {kExtra, "StampDown", NumberField{[](StoredSettings& s) -> int& { return s.stampDown; }}},
};

// Decides whether the section is created in a file without one. A new option has to be added here
// too, or turning on that option alone would not bring the section's flags into such a file.
bool anyExtraOn(const SessionState& s) {
    return s.dateSource != DateSource::FileTime || s.upright || s.keepMetadata || s.keepFileTime || s.lossless ||
           s.stampHeight != 0 || s.backing != StampBacking::None;
}

// A stored number within first..last, or fallback.
int numberWithin(const IniFile& ini, const char* key, int first, int last, int fallback) {
    const int value = ini.readInteger(QString::fromLatin1(kExtra), QString::fromLatin1(key), fallback);
    // A number out of range counts as no choice and is not moved to the nearest bound: with a
    // maximum of 20, a stored height of 25 reads as 0, which is off.
    return value >= first && value <= last ? value : fallback;
}

QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Joins several lambdas into one callable, so that std::visit picks the one whose parameter
// matches the function type held in the entry.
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
    // The field functions take a non-const reference, so the defaults are read through a copy of
    // their own.
    StoredSettings fallback = defaults;
    for (const StoredEntry& e : kEntries) {
        const QString section = QString::fromLatin1(e.section);
        const QString key = QString::fromLatin1(e.key);
        std::visit(Overloaded{
                       [&](TextField f) { f(values) = ini.readString(section, key, QString()); },
                       [&](NumberField f) { f(values) = ini.readInteger(section, key, f(fallback)); },
                       [&](FlagField f) { f(values) = ini.readBool(section, key, f(fallback)); },
                   },
                   e.field);
    }
    // A missing option is off, whatever the defaults say: only a file can turn one on.
    const QString extra = QString::fromLatin1(kExtra);
    // Exactly 1 selects the capture date; any other number, such as 2 or -1, gives the file time.
    values.session.dateSource = ini.readInteger(extra, QString::fromLatin1(kDateSource), 0) == 1
                                    ? DateSource::CaptureDate
                                    : DateSource::FileTime;
    for (const StoredEntry& e : kExtraFlags)
        std::get<FlagField>(e.field)(values) = ini.readBool(extra, QString::fromLatin1(e.key), false);
    values.session.stampHeight = numberWithin(ini, kStampHeight, 0, kMaxStampHeight, 0);
    // The range is checked before the cast, so the enum never gets a value without a name. Box is
    // the upper bound and has to move if a backing is added after it.
    values.session.backing = static_cast<StampBacking>(
        numberWithin(ini, kBacking, 0, static_cast<int>(StampBacking::Box), static_cast<int>(StampBacking::None)));
    // The place, unlike the height, is pulled to the nearest bound: 12000 becomes 10000 and -5
    // becomes 0. std::get throws if an entry in this table holds another kind of field.
    for (const StoredEntry& e : kStampPlace)
        std::get<NumberField>(e.field)(values) =
            std::clamp(ini.readInteger(extra, QString::fromLatin1(e.key), 0), 0, kStampPlaceScale);
    return values;
}

void writeSettings(const QString& path, const StoredSettings& values) {
    IniFile ini(path);
    StoredSettings source = values;
    QList<IniEntry> entries;
    for (const StoredEntry& e : kEntries) {
        // The three lambdas must return the same type for std::visit, so each gives a QString by
        // value.
        const QString value = std::visit(Overloaded{
                                             [&](TextField f) { return f(source); },
                                             [&](NumberField f) { return QString::number(f(source)); },
                                             [&](FlagField f) { return flagText(f(source)); },
                                         },
                                         e.field);
        entries.append({QString::fromLatin1(e.section), QString::fromLatin1(e.key), value});
    }
    // With every option off, a file that never had the section gets none.
    const QString extra = QString::fromLatin1(kExtra);
    // A section already in the file is written even with everything off, so that a 1 from an
    // earlier save is replaced by 0 and the option does not come back on the next read.
    if (anyExtraOn(values.session) || ini.hasSection(extra)) {
        entries.append(
            {extra, QString::fromLatin1(kDateSource), QString::number(static_cast<int>(values.session.dateSource))});
        for (const StoredEntry& e : kExtraFlags)
            entries.append({extra, QString::fromLatin1(e.key), flagText(std::get<FlagField>(e.field)(source))});
    }
    // Options that came later keep a file that never had them as it was.
    const QString stampHeight = QString::fromLatin1(kStampHeight);
    // The test is for the key, not the section, since a file may have the section without a
    // height. The place goes along even when the height is back at 0.
    if (values.session.stampHeight != 0 || ini.hasKey(extra, stampHeight)) {
        entries.append({extra, stampHeight, QString::number(values.session.stampHeight)});
        for (const StoredEntry& e : kStampPlace)
            entries.append(
                {extra, QString::fromLatin1(e.key), QString::number(std::get<NumberField>(e.field)(source))});
    }
    const QString backing = QString::fromLatin1(kBacking);
    // Independent of the height: with only Shadow chosen and a new file, Backing is written as 2
    // after the date source and the four flags, and no height or place is written.
    if (values.session.backing != StampBacking::None || ini.hasKey(extra, backing))
        entries.append({extra, backing, QString::number(static_cast<int>(values.session.backing))});
    // Nothing is written before this call, so the section and key tests above answer for the file
    // as it was before this save.
    ini.writeEntries(entries);
}

}  // namespace vm
