/*
 * Checks parseInteger() against a table of texts, each with the int it stands for or no value when
 * it is refused.
 */
#include "core/integer_syntax.h"

#include <QString>

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace vm {
namespace {

TEST(IntegerSyntax, AcceptsDecimalAndHexadecimalWithinThirtyTwoBits) {
    struct Case {
        const char16_t* text;
        std::optional<int> expected;
    };
    // Hexadecimal digits may fill all 32 bits, so $FFFFFFFF gives -1, while the decimal 2147483648
    // is one above INT_MAX and is refused. Blanks are accepted in front alone: "   12" is 12, but
    // "12 " and "- 5" give no value. Hexadecimal needs a prefix with digits after it, so FF, $ and
    // 0x are refused.
    const Case cases[] = {
        {u"0", 0},
        {u"123", 123},
        {u"-45", -45},
        {u"+7", 7},
        {u"007", 7},
        {u"   12", 12},
        {u"  -3", -3},
        {u"$FF", 255},
        {u"$ff", 255},
        {u"-$10", -16},
        {u"x1f", 31},
        {u"X1F", 31},
        {u"0x1F", 31},
        {u"0X1f", 31},
        {u"$7FFFFFFF", INT_MAX},
        {u"$FFFFFFFF", -1},
        {u"2147483647", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"2147483648", std::nullopt},
        {u"-2147483649", std::nullopt},
        {u"99999999999999999999", std::nullopt},
        {u"$100000000", std::nullopt},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"-", std::nullopt},
        {u"$", std::nullopt},
        {u"0x", std::nullopt},
        {u"12a", std::nullopt},
        {u"12 ", std::nullopt},
        {u"1.5", std::nullopt},
        {u"$FG", std::nullopt},
        {u"FF", std::nullopt},
        {u"twelve", std::nullopt},
        {u"- 5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(parseInteger(QStringView(c.text)), c.expected);
    }
}

}  // namespace
}  // namespace vm
