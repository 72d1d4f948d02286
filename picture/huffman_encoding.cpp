#include "picture/huffman_encoding.h"

namespace vm {

bool HuffmanCodes::build(QByteArrayView table) {
    if (table.size() < 17) return false;
    int total = 0;
    for (int length = 1; length <= 16; ++length) total += static_cast<unsigned char>(table[length]);
    if (total > 256 || table.size() < 17 + total) return false;
    quint32 code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = static_cast<unsigned char>(table[length]);
        for (int i = 0; i < count; ++i, ++k, ++code) {
            if (code + 1 >= quint32{1} << length) return false;
            const auto symbol = static_cast<unsigned char>(table[17 + k]);
            // A symbol listed twice is decoded by its first code only.
            if (lengths_[symbol] != 0) continue;
            codes_[symbol] = code;
            lengths_[symbol] = static_cast<quint8>(length);
        }
        code <<= 1;
    }
    return true;
}

}  // namespace vm
