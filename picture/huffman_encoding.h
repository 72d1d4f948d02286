#pragma once

// Writing Huffman-coded JPEG data: the codes of a DHT table and a writer of bits that stuffs
// a zero byte after each 0xFF, as a scan's data must have it.

#include "picture/huffman_decoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>

namespace vm {

// The code of each symbol of a DHT table (its bytes from the class and number on), made as a
// decoder reads the table.
class HuffmanCodes {
public:
    // False for a table a decoder refuses (see HuffmanTable::build).
    bool build(QByteArrayView table);
    // The symbol's code and its length; a length of 0 where the table has no code for it.
    quint32 code(int symbol) const { return codes_[static_cast<std::size_t>(symbol)]; }
    int length(int symbol) const { return lengths_[static_cast<std::size_t>(symbol)]; }

private:
    std::array<quint32, 256> codes_{};
    std::array<quint8, 256> lengths_{};
};

// Appends bits to a byte array, first bit at the top of each byte; the array has its size when
// the writer is gone.
class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : out_(out), size_(out.size()) { reserve(); }
    BitWriter(const BitWriter&) = delete;
    BitWriter& operator=(const BitWriter&) = delete;
    ~BitWriter() { out_.resize(size_); }

    // The low count bits of bits (count at most 32).
    void put(quint32 bits, int count) {
        buffer_ = buffer_ << count | (bits & (count == 32 ? ~quint32{0} : (quint32{1} << count) - 1));
        count_ += count;
        if (size_ + 10 > capacity_) reserve();
        while (count_ >= 8) {
            count_ -= 8;
            const auto byte = static_cast<unsigned char>(buffer_ >> count_);
            data_[size_++] = static_cast<char>(byte);
            if (byte == 0xFF) data_[size_++] = 0;
        }
    }
    // Sixty-four bits, first at the top: the bits of a copy, most of which need no stuffing.
    void put64(std::uint64_t bits) {
        if (size_ + 20 > capacity_) reserve();
        const std::uint64_t bytes = count_ == 0 ? bits : buffer_ << (64 - count_) | bits >> count_;
        buffer_ = bits;  // its last count_ bits are the ones still to come
        if (!hasByteFF(bytes)) {
            qToBigEndian(bytes, data_ + size_);
            size_ += 8;
            return;
        }
        for (int shift = 56; shift >= 0; shift -= 8) {
            const auto byte = static_cast<unsigned char>(bytes >> shift);
            data_[size_++] = static_cast<char>(byte);
            if (byte == 0xFF) data_[size_++] = 0;
        }
    }
    // The bits put that do not fill a byte yet: a writer that puts them first goes on as this
    // one would.
    struct Pending {
        quint32 bits = 0;
        int count = 0;
    };
    Pending pending() const { return {static_cast<quint32>(buffer_ & ((1u << count_) - 1)), count_}; }
    // Fills the last byte with ones, as the data is padded before a marker.
    void padToByte() {
        if (count_ > 0) put(0x7F, 8 - count_);
    }

private:
    void reserve() {
        // Within what the caller reserved, else by half again.
        const qsizetype wanted = size_ + 4096;
        out_.resize(wanted <= out_.capacity() ? out_.capacity() : std::max(wanted, size_ + size_ / 2));
        data_ = out_.data();
        capacity_ = out_.size();
    }

    QByteArray& out_;
    char* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
    std::uint64_t buffer_ = 0;
    int count_ = 0;
};

}  // namespace vm
