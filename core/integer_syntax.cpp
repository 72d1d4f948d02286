/*
 * Parses a number in one pass: blanks, sign, hexadecimal prefix, then digits gathered without sign
 * in 64 bits. Sign and range are settled at the end, by different rules for the two bases.
 */
#include "core/integer_syntax.h"

#include <cstdint>

namespace vm {

std::optional<int> parseInteger(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // No digits left: "", "-" and "$" all give nothing.
    if (i == n) return std::nullopt;

    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + digit;
        // Checked after each digit, so value stays below 2^32 before the next multiplication and
        // cannot overflow.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }

    if (hex) {
        // A hexadecimal value is a 32-bit pattern: $FFFFFFFF is -1.
        std::int64_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        // The sign applies after the pattern is read: "-$FFFFFFFF" gives 1.
        return static_cast<int>(negative ? -v : v);
    }
    const std::int64_t v = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    // "-2147483648" passes, "2147483648" does not.
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace vm
