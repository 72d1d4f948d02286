#include "stamp/regional_format.h"

#include <optional>

namespace vm {

namespace {

// One field or literal run of a QDateTime pattern. Quoted text is literal, and "''" stands
// for one apostrophe, exactly as QDateTime::toString reads it.
struct PatternPiece {
    QChar field;  // the pattern letter, or null for literal text
    qsizetype width = 0;
    QString literal;
};

QList<PatternPiece> splitPattern(const QString& pattern) {
    QList<PatternPiece> pieces;
    auto appendLiteral = [&pieces](const QString& text) {
        if (pieces.isEmpty() || !pieces.back().field.isNull()) pieces.append(PatternPiece{});
        pieces.back().literal += text;
    };
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                appendLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            qsizetype end = i + 1;
            QString quoted;
            while (end < pattern.size()) {
                if (pattern.at(end) == u'\'') {
                    if (end + 1 < pattern.size() && pattern.at(end + 1) == u'\'') {
                        quoted += u'\'';
                        end += 2;
                        continue;
                    }
                    break;
                }
                quoted += pattern.at(end++);
            }
            appendLiteral(quoted);
            i = end + 1;
            continue;
        }
        if (c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u'a' || c == u'A') {
            qsizetype end = i + 1;
            if (c == u'a' || c == u'A') {
                // "AP", "ap", "Ap", "aP" and a lone "A" or "a" all name the AM/PM designator.
                if (end < pattern.size() && (pattern.at(end) == u'p' || pattern.at(end) == u'P')) ++end;
            } else {
                while (end < pattern.size() && pattern.at(end) == c) ++end;
            }
            pieces.append(PatternPiece{c.toLower() == u'a' ? QChar(u'a') : c, end - i, {}});
            i = end;
            continue;
        }
        appendLiteral(QString(c));
        ++i;
    }
    return pieces;
}

// The first field named by one of the letters, at or after from.
std::optional<qsizetype> findField(const QList<PatternPiece>& pieces, QStringView letters, qsizetype from = 0) {
    for (qsizetype i = from; i < pieces.size(); ++i) {
        if (!pieces.at(i).field.isNull() && letters.contains(pieces.at(i).field)) return i;
    }
    return std::nullopt;
}

}  // namespace

RegionalFormat RegionalFormat::fromLocale(const QLocale& locale) {
    RegionalFormat format;
    format.shortDatePattern = locale.dateFormat(QLocale::ShortFormat);
    format.amDesignator = locale.amText();
    format.pmDesignator = locale.pmText();

    // The short time pattern is the one every locale writes as plain hour, separator and
    // minutes; long patterns add time-zone names and, in some languages, a word after each
    // field, which would be taken for a separator.
    const QList<PatternPiece> pieces = splitPattern(locale.timeFormat(QLocale::ShortFormat));
    const std::optional<qsizetype> hour = findField(pieces, u"hH");
    const std::optional<qsizetype> designator = findField(pieces, u"a");

    format.twelveHour = designator.has_value();
    if (!hour) return format;
    format.hourLeadingZero = pieces.at(*hour).width >= 2;
    format.designatorFirst = designator && *designator < *hour;

    if (const std::optional<qsizetype> minute = findField(pieces, u"m", *hour + 1)) {
        QString separator;
        for (qsizetype i = *hour + 1; i < *minute; ++i) separator += pieces.at(i).literal;
        if (!separator.isEmpty()) format.timeSeparator = separator;
    }
    return format;
}

}  // namespace vm
