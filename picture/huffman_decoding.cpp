/*
 * Fills the tables that decode() looks symbols up in, and finds the codes too long for its first
 * lookup.
 */
#include "picture/huffman_decoding.h"

#include <algorithm>
#include <cstring>

namespace vm {

bool HuffmanTable::build(QByteArrayView table) {
    // No code is below 0, so a length without codes matches nothing.
    maxCode_.fill(-1);
    return forEachHuffmanCode(table, [this](int length, quint32 code, int index, unsigned char symbol) {
        // The codes of a length count up from their first, as their symbols' indexes do.
        offset_[length] = index - static_cast<int>(code);
        // Codes come in rising order, so the last one stored is the largest.
        maxCode_[length] = static_cast<int>(code);
        symbols_[index] = symbol;
        if (symbol == 0 && zeroLength_ == 0) {
            zeroCode_ = code;
            zeroLength_ = length;
        }
        if (length > kLookahead) return;
        const quint32 first = code << (kLookahead - length);
        const quint32 end = (code + 1) << (kLookahead - length);
        // A 7-bit code fills four entries, one for each value of the two bits after it.
        for (quint32 bits = first; bits < end; ++bits) fast_[bits] = static_cast<quint16>(length << 8 | symbol);
    });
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
