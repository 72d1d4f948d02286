/*
 * Checks the conversion between text and bytes that are either Windows-1251 or UTF-8, with nothing
 * stored to say which. Decoding has to tell them apart from the bytes alone, so encoding must
 * avoid Windows-1251 output that would read as UTF-8. The upper half of the code page is compared
 * with iconv, chosen cases fix each direction, and a last test checks that decoding undoes
 * encoding.
 */
#include "core/text_encoding.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace vm {
namespace {

// glibc's own converter is an independent witness for every byte of the upper half.
QString iconvWindows1251(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    EXPECT_NE(cd, iconv_t(-1));  // NOLINT(performance-no-int-to-ptr): iconv's failure value
    char in[1] = {static_cast<char>(byte)};
    // Room enough: a Windows-1251 character takes at most three bytes in UTF-8.
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    EXPECT_NE(result, static_cast<size_t>(-1)) << "byte " << int(byte);
    // iconv moves outPtr past what it wrote, so the difference is the length of the result.
    return QString::fromUtf8(out, outPtr - out);
}

TEST(TextEncoding, UpperHalfMatchesWindows1251) {
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // never end.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (byte == 0x98) continue;  // no character in Windows-1251; checked below
        SCOPED_TRACE(byte);
        const QByteArray bytes(1, static_cast<char>(byte));
        const QString expected = iconvWindows1251(static_cast<unsigned char>(byte));
        EXPECT_EQ(decodeText(bytes), expected);
        EXPECT_EQ(encodeText(expected), bytes);
    }
    // No expected character is named for this byte; it only has to come back unchanged.
    const QByteArray undefined("\x98");
    EXPECT_EQ(encodeText(decodeText(undefined)), undefined);
}

TEST(TextEncoding, DecodesValidUtf8WithHighBytesAsUtf8AndAllElseAsWindows1251) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    // The choice holds for the whole text, so one bad sequence turns all of it into Windows-1251.
    // C0 AF is an overlong form of "/", which UTF-8 forbids, and therefore reads as two letters.
    const Case cases[] = {
        {"ascii", "C:/photos/a.jpg", u"C:/photos/a.jpg"_qs},
        {"windows-1251 Cyrillic", "\xCF\xF0\xE8\xE2\xE5\xF2", u"Привет"_qs},
        {"utf-8 Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", u"Привет"_qs},
        {"utf-8 Chinese", "\xE7\x85\xA7\xE7\x89\x87", u"照片"_qs},
        // Starts like UTF-8 ("ё" is D1 91) but ends in a lone lead byte.
        {"invalid utf-8 tail", "\xD1\x91\xD0", u"С‘Р"_qs},
        {"overlong utf-8", "\xC0\xAF", u"АЇ"_qs},
        {"utf-8 byte-order mark dropped", "\xEF\xBB\xBF\xD0\xA8", u"Ш"_qs},
        {"empty", "", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeText(c.bytes), c.expected);
    }
}

TEST(TextEncoding, EncodesWindows1251UnlessACharacterDoesNotFit) {
    struct Case {
        const char* name;
        QString text;
        QByteArray expected;
    };
    // The number sign's literal is split before "1.jpg" because a hex escape takes in every hex
    // digit after it, and B9 would swallow the 1.
    const Case cases[] = {
        {"ascii", u"/home/user/a.jpg"_qs, "/home/user/a.jpg"},
        {"Cyrillic", u"/фото/Ёлка №1.jpg"_qs,
         "/\xF4\xEE\xF2\xEE/\xA8\xEB\xEA\xE0 \xB9"
         "1.jpg"},
        {"Greek", u"/Ωμέγα.jpg"_qs, "/\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.jpg"},
        {"Cyrillic with one Chinese letter", u"фото照"_qs, "\xD1\x84\xD0\xBE\xD1\x82\xD0\xBE\xE7\x85\xA7"},
        // Windows-1251 "РЁ" is D0 A8, which a reader would take for UTF-8 "Ш".
        {"Windows-1251 bytes that read as UTF-8", u"РЁ"_qs, "\xD0\xA0\xD0\x81"},
        {"empty", QString(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeText(c.text), c.expected);
    }
}

TEST(TextEncoding, EveryTextSurvivesARoundTrip) {
    // "ЛЁ" would be CB A8 in Windows-1251, which is also a valid UTF-8 pair, as with "РЁ". The
    // texts that begin with U+FEFF must come back with every mark, although decoding drops a
    // leading one; a mark at the end is not dropped.
    const QString texts[] = {
        u"/home/user/Фото/Лето 2009/IMG_0001.JPG"_qs,
        u"/home/user/Φωτογραφίες/1.jpg"_qs,
        u"/home/用户/照片.jpg"_qs,
        u"РЁ"_qs,
        u"ЛЁ"_qs,
        u"\u0098"_qs,
        u"emoji \U0001F600"_qs,
        u"«кавычки» — тире…"_qs,
        u"\uFEFF"_qs,
        u"\uFEFFa.jpg"_qs,
        u"\uFEFF\uFEFFФото"_qs,
        u"a\uFEFF"_qs,
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(decodeText(encodeText(text)), text);
    }
}

}  // namespace
}  // namespace vm
