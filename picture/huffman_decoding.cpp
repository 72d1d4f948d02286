#include "picture/huffman_decoding.h"

#include <algorithm>
#include <cstring>

namespace vm {

qsizetype dataOffset(QByteArrayView data, qint64 index) {
    qsizetype offset = 0;
    for (;;) {
        const auto* ff = static_cast<const char*>(
            std::memchr(data.data() + offset, 0xFF, static_cast<std::size_t>(data.size() - offset)));
        const qsizetype next = ff ? ff - data.data() : data.size();
        if (next - offset >= index) return offset + static_cast<qsizetype>(index);
        // The 0xFF itself is a byte of the data, its stuffed zero is not.
        index -= next - offset + 1;
        offset = next + 2;
        if (index == 0 || offset >= data.size()) return std::min(offset, data.size());
    }
}

bool HuffmanTable::build(QByteArrayView table) {
    if (table.size() < 17) return false;
    int total = 0;
    for (int length = 1; length <= 16; ++length) total += static_cast<unsigned char>(table[length]);
    if (total > 256 || table.size() < 17 + total) return false;
    quint32 code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = static_cast<unsigned char>(table[length]);
        offset_[length] = k - static_cast<int>(code);
        for (int i = 0; i < count; ++i, ++k, ++code) {
            // Every code fits its length, and none is all ones.
            if (code + 1 >= quint32{1} << length) return false;
            symbols_[k] = static_cast<unsigned char>(table[17 + k]);
            if (symbols_[k] == 0 && zeroLength_ == 0) {
                zeroCode_ = code;
                zeroLength_ = length;
            }
            if (length > kLookahead) continue;
            const quint32 first = code << (kLookahead - length);
            const quint32 end = (code + 1) << (kLookahead - length);
            for (quint32 bits = first; bits < end; ++bits)
                fast_[bits] = static_cast<quint16>(length << 8 | symbols_[k]);
        }
        maxCode_[length] = count > 0 ? static_cast<int>(code) - 1 : -1;
        code <<= 1;
    }
    return true;
}

int HuffmanTable::decodeLong(BitReader& bits, int available) const {
    for (int length = kLookahead + 1; length <= std::min(16, available); ++length) {
        const auto code = static_cast<int>(bits.peek(length));
        if (code <= maxCode_[length]) {
            bits.skip(length);
            return symbols_[code + offset_[length]];
        }
    }
    return -1;
}

}  // namespace vm
