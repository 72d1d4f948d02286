#pragma once

// Reading the Huffman-coded data of a JPEG scan as libjpeg's decoder reads it, for the checks
// and copies that work on a file's codes without decoding its pixels.

#include <QByteArrayView>
#include <QtEndian>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <cstring>

namespace vm {

inline constexpr int kFirstRestartMarker = 0xD0;
inline constexpr int kLastRestartMarker = 0xD7;

// Whether any of the eight bytes of word is 0xFF, which in coded data is followed by a stuffed
// zero byte or starts a marker.
inline bool hasByteFF(std::uint64_t word) {
    // A byte of all ones is a zero byte of the inverse.
    const std::uint64_t inverse = ~word;
    return ((inverse - 0x0101010101010101u) & word & 0x8080808080808080u) != 0;
}

// The entropy-coded bits of a scan as libjpeg's Huffman decoder reads them: a stuffed zero
// byte after 0xFF is dropped, and a marker or the end of the file ends the data.
class BitReader {
public:
    // Reads data from its byte start on; position() counts from the data's first byte, before
    // which stand `before` bytes without their stuffed ones.
    explicit BitReader(QByteArrayView data, qsizetype start = 0, qint64 before = 0)
        : p_(reinterpret_cast<const unsigned char*>(data.data())), size_(data.size()), pos_(start), pulled_(before) {}

    // Reads on until more than 56 bits are there, or the data ends.
    void refill() {
        while (count_ <= 56) {
            // Most of the data holds no 0xFF: such bytes are taken as many at a time as fit.
            if (size_ - pos_ >= 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, p_ + pos_, sizeof word);
                if (!hasByteFF(word)) {
                    const int bytes = (64 - count_) >> 3;
                    std::uint64_t taken = qFromBigEndian(word);
                    if (bytes < 8) taken = taken >> (64 - 8 * bytes) << (64 - 8 * bytes);
                    buffer_ |= taken >> count_;
                    pos_ += bytes;
                    pulled_ += bytes;
                    count_ += 8 * bytes;
                    return;
                }
            }
            if (!pull()) return;
        }
    }
    // The bits read and not yet used.
    int count() const { return count_; }
    // Whether n bits (at most 57) are there, reading on if needed.
    bool has(int n) {
        if (count_ < n) refill();
        return count_ >= n;
    }
    // The next n bits (1 to 32), those past the data read as 0.
    quint32 peek(int n) const { return static_cast<quint32>(buffer_ >> (64 - n)); }
    void skip(int n) {
        buffer_ <<= n;
        count_ -= n;
    }
    // Skips n bits (up to 64); false where the data ends first.
    bool skipMany(int n) {
        for (; n > 32; n -= 32) {
            if (!has(32)) return false;
            skip(32);
        }
        if (!has(n)) return false;
        skip(n);
        return true;
    }
    // What is left of the byte is padding; stray bytes up to the next marker are dropped as
    // libjpeg drops them, and the marker is passed if it is a restart marker.
    void restart() {
        buffer_ = 0;
        count_ = 0;
        while (pos_ < size_ && !atMarker()) pos_ += p_[pos_] == 0xFF ? 2 : 1;
        if (pos_ + 1 < size_ && p_[pos_ + 1] >= kFirstRestartMarker && p_[pos_ + 1] <= kLastRestartMarker) pos_ += 2;
    }
    // The bits used since the start, stuffed bytes not counted.
    qint64 position() const { return pulled_ * 8 - count_; }
    // Where in the data the byte that holds the next bit stands: a reader made there, with the
    // bits before it skipped, goes on from here.
    qsizetype byteOffset() const {
        qsizetype at = pos_;
        // Back over the bytes in the buffer; a zero after 0xFF is the stuffing of that 0xFF,
        // as the data holds no other.
        for (int back = (count_ + 7) / 8; back > 0; --back)
            at -= at >= 2 && p_[at - 1] == 0 && p_[at - 2] == 0xFF ? 2 : 1;
        return at;
    }

private:
    // A 0xFF here starts a marker, or is the last byte of the file.
    bool atMarker() const { return p_[pos_] == 0xFF && (pos_ + 1 >= size_ || p_[pos_ + 1] != 0); }
    bool pull() {
        if (pos_ >= size_) return false;
        const unsigned byte = p_[pos_];
        if (byte == 0xFF) {
            if (pos_ + 1 >= size_ || p_[pos_ + 1] != 0) return false;
            ++pos_;
        }
        ++pos_;
        ++pulled_;
        buffer_ |= std::uint64_t{byte} << (56 - count_);
        count_ += 8;
        return true;
    }

    const unsigned char* p_;
    qsizetype size_;
    qsizetype pos_ = 0;
    qint64 pulled_;             // the bytes taken into the buffer, stuffed ones not counted
    std::uint64_t buffer_ = 0;  // the bits not yet used, first at the top
    int count_ = 0;
};

// Walks the codes of a Huffman table of a DHT segment (its bytes from the table's class and
// number on) as a decoder makes them, shortest first: visit(length, code, index, symbol) for
// each. False for a table libjpeg refuses: more symbols than 256, or more codes of a length than
// the length holds.
template <typename Visit>
bool forEachHuffmanCode(QByteArrayView table, Visit visit) {
    if (table.size() < 17) return false;
    int total = 0;
    for (int length = 1; length <= 16; ++length) total += static_cast<unsigned char>(table[length]);
    if (total > 256 || table.size() < 17 + total) return false;
    quint32 code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = static_cast<unsigned char>(table[length]);
        for (int i = 0; i < count; ++i, ++index, ++code) {
            // Every code fits its length, and none is all ones.
            if (code + 1 >= quint32{1} << length) return false;
            visit(length, code, index, static_cast<unsigned char>(table[17 + index]));
        }
        code <<= 1;
    }
    return true;
}

// A Huffman table of a DHT segment, decoded as libjpeg decodes it: codes of up to 9 bits by a
// table of their first bits, longer ones by the largest code of each length.
class HuffmanTable {
public:
    // False for a table libjpeg refuses (see forEachHuffmanCode).
    bool build(QByteArrayView table);

    // The code of symbol 0 and its length; 0 where the table has none.
    quint32 zeroCode() const { return zeroCode_; }
    int zeroLength() const { return zeroLength_; }

    // The next symbol, or -1 where the data ends before its code does or no code matches.
    int decode(BitReader& bits) const {
        if (bits.count() < 16) bits.refill();
        const int available = bits.count();
        const quint16 fast = fast_[bits.peek(kLookahead)];
        if (fast != 0) {
            const int length = fast >> 8;
            if (length > available) return -1;
            bits.skip(length);
            return fast & 0xFF;
        }
        return decodeLong(bits, available);
    }

private:
    int decodeLong(BitReader& bits, int available) const;

    static constexpr int kLookahead = 9;
    std::array<quint16, 1 << kLookahead> fast_{};  // length << 8 | symbol; 0 for longer codes
    std::array<int, 17> maxCode_{};
    std::array<int, 17> offset_{};  // from a code to its symbol's index
    std::array<unsigned char, 256> symbols_{};
    quint32 zeroCode_ = 0;
    int zeroLength_ = 0;
};

}  // namespace vm
