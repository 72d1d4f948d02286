#include "core/text_encoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace vm {

namespace {

// Characters of the bytes 0x80..0xFF. The byte 0x98 has no character in Windows-1251;
// it is passed through as U+0098 so that every byte survives a round trip.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// The highest character in the table is U+2122; the reverse table covers up to it.
constexpr char16_t kHighestMapped = 0x2122;

// Byte for each character up to kHighestMapped; 0 where Windows-1251 has none.
const std::array<unsigned char, kHighestMapped + 1>& reverseTable() {
    static const auto kTable = [] {
        std::array<unsigned char, kHighestMapped + 1> reverse{};
        for (int c = 0; c < 0x80; ++c) reverse[c] = static_cast<unsigned char>(c);
        for (int i = 0; i < 128; ++i) reverse[kUpperHalf[i]] = static_cast<unsigned char>(0x80 + i);
        return reverse;
    }();
    return kTable;
}

constexpr QChar kByteOrderMark(0xFEFF);
constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

bool hasHighByte(const QByteArray& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) > 127; });
}

// Nothing when the bytes are not valid UTF-8. A leading byte-order mark is dropped.
std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    // The check stops at the first bad sequence, which in Windows-1251 text is usually the
    // first letter; decoding would go through the whole text first.
    if (!bytes.isValidUtf8()) return std::nullopt;
    return QStringDecoder(QStringDecoder::Utf8).decode(bytes);
}

QString decodeWindows1251(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        *out++ = QChar(byte < 0x80 ? char16_t(byte) : kUpperHalf[byte - 0x80]);
    }
    return text;
}

// Nothing when some character has no byte in Windows-1251.
std::optional<QByteArray> encodeWindows1251(const QString& text) {
    const auto& reverse = reverseTable();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > kHighestMapped || (u != 0 && reverse[u] == 0)) return std::nullopt;
        *out++ = static_cast<char>(reverse[u]);
    }
    return bytes;
}

}  // namespace

QString decodeText(const QByteArray& bytes) {
    if (hasHighByte(bytes)) {
        if (auto text = decodeUtf8(bytes)) return *std::move(text);
    }
    return decodeWindows1251(bytes);
}

QByteArray encodeText(const QString& text) {
    if (auto bytes = encodeWindows1251(text)) {
        // Rarely, Windows-1251 bytes also form valid UTF-8 ("РЁ" is D0 A8, which is "Ш" in UTF-8);
        // a reader would then take them as UTF-8 and get other letters. UTF-8 keeps the text.
        if (!hasHighByte(*bytes) || !bytes->isValidUtf8()) return *std::move(bytes);
    }
    // The reader drops one leading byte-order mark, so a text that itself begins with U+FEFF
    // gets one more in front; otherwise it would lose a character at every save.
    QByteArray bytes = text.toUtf8();
    if (text.startsWith(kByteOrderMark)) bytes.prepend(kUtf8ByteOrderMark);
    return bytes;
}

}  // namespace vm
