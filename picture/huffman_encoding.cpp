#include "picture/huffman_encoding.h"

namespace vm {

bool HuffmanCodes::build(QByteArrayView table) {
    return forEachHuffmanCode(table, [this](int length, quint32 code, int, unsigned char symbol) {
        // A symbol listed twice keeps its first code; a decoder reads either as it.
        if (lengths_[symbol] != 0) return;
        codes_[symbol] = code;
        lengths_[symbol] = static_cast<quint8>(length);
    });
}

}  // namespace vm
