#pragma once

// JPEG files built segment by segment: tiny files that claim huge pictures, each of a kind
// libjpeg decodes without complaint unless the program stops it.

#include <QByteArray>

#include <initializer_list>
#include <vector>

namespace vm::test {

inline QByteArray jpegSegment(int marker, const QByteArray& payload) {
    QByteArray out;
    const auto length = static_cast<int>(payload.size() + 2);
    out += char(0xFF);
    out += char(marker);
    out += char(length >> 8);
    out += char(length & 0xFF);
    return out + payload;
}

inline QByteArray byteList(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values) out += char(v);
    return out;
}

struct FrameComponent {
    int id;
    int sampling;  // 0xHV
};

// An 8-bit frame of the given kind (0xC0 baseline, 0xC2 progressive, 0xC9 arithmetic ...)
// whose components all use quantisation table 0.
inline QByteArray frameHeader(int marker, int width, int height, const std::vector<FrameComponent>& components) {
    QByteArray payload = byteList({8, height >> 8, height & 0xFF, width >> 8, width & 0xFF});
    payload += char(components.size());
    for (const FrameComponent& c : components) payload += byteList({c.id, c.sampling, 0});
    return jpegSegment(marker, payload);
}

// Quantisation table 0, all ones.
inline QByteArray quantTable() {
    return jpegSegment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));
}

// A Huffman table (class 0 DC, 1 AC) of one code, "0", for the symbol: all-zero data decodes
// as that symbol again and again.
inline QByteArray oneCodeHuffmanTable(int tableClass, int symbol) {
    QByteArray payload = byteList({tableClass << 4, 1});
    payload += QByteArray(15, '\0');
    payload += char(symbol);
    return jpegSegment(0xC4, payload);
}

// A scan of the given component ids, all using Huffman tables 0, over the band ss..se with the
// successive-approximation byte ahAl, followed by its entropy-coded data.
inline QByteArray scan(std::initializer_list<int> ids, int ss, int se, int ahAl, const QByteArray& data) {
    QByteArray payload(1, char(ids.size()));
    for (const int id : ids) payload += byteList({id, 0x00});
    payload += byteList({ss, se, ahAl});
    return jpegSegment(0xDA, payload) + data;
}

inline QByteArray jpegFile(const QByteArray& body) {
    return byteList({0xFF, 0xD8}) + body + byteList({0xFF, 0xD9});
}

// Sequential grey of mid grey (DC 0, no AC) and no end-of-image marker: each block takes two
// one-bit codes, and the data holds exactly those, the last byte padded with ones as encoders
// pad it, or fewer when bytes are cut from its end.
inline QByteArray sequentialGreyWithoutEnd(int width, int height, int bytesCut = 0) {
    const qint64 bits = 2 * qint64{(width + 7) / 8} * ((height + 7) / 8);
    QByteArray data((bits + 7) / 8, '\0');
    if (bits % 8 != 0) data.back() = char(0xFF >> (bits % 8));
    data.chop(bytesCut);
    return byteList({0xFF, 0xD8}) + quantTable() + frameHeader(0xC0, width, height, {{1, 0x11}}) +
           oneCodeHuffmanTable(0, 0) + oneCodeHuffmanTable(1, 0) + scan({1}, 0, 63, 0, data);
}

// 8192 x 8192 progressive grey without an end marker: a whole DC scan, then an AC scan of
// end-of-band runs of 16384 blocks, each a one-bit code and 14 bits, cut to half the 64 runs
// its blocks take. libjpeg would hold 128 MiB of coefficients before finding it short.
inline QByteArray progressiveCutShort() {
    return byteList({0xFF, 0xD8}) + quantTable() + frameHeader(0xC2, 8192, 8192, {{1, 0x11}}) +
           oneCodeHuffmanTable(0, 0) + oneCodeHuffmanTable(1, 0xE0) +
           scan({1}, 0, 0, 0, QByteArray(8192 / 8 * 8192 / 8 / 8, '\0')) + scan({1}, 1, 63, 0, QByteArray(60, '\0'));
}

// Arithmetic-coded grey, 16384 x 16384 unless given: one scan of two bytes. The arithmetic
// decoder reads zeros past the data without a word, so libjpeg makes a whole picture of it.
inline QByteArray arithmeticBomb(int width = 16384, int height = 16384) {
    return jpegFile(quantTable() + frameHeader(0xC9, width, height, {{1, 0x11}}) +
                    scan({1}, 0, 63, 0, byteList({0x12, 0x34})));
}

// 16384 x 16384 progressive grey with no DC scan, only AC scans of end-of-band runs: each code
// of the 14-bit run symbol skips 16384 blocks.
inline QByteArray endOfBandBomb() {
    return jpegFile(quantTable() + frameHeader(0xC2, 16384, 16384, {{1, 0x11}}) + oneCodeHuffmanTable(1, 0xE0) +
                    scan({1}, 1, 63, 0, QByteArray(600, '\0')));
}

// Progressive colour, 8192 x 8192 unless given, with the DC scans of its first components only:
// each scan's data covers its component's blocks with zero differences (DC 0, mid grey).
inline QByteArray dcScansOnly(int components, int size = 8192) {
    QByteArray body =
        quantTable() + frameHeader(0xC2, size, size, {{1, 0x11}, {2, 0x11}, {3, 0x11}}) + oneCodeHuffmanTable(0, 0);
    for (int id = 1; id <= components; ++id) body += scan({id}, 0, 0, 0, QByteArray(size / 8 * size / 8 / 8, '\0'));
    return jpegFile(body);
}

// A file that ends cleanly after the scans of one component: the other two never come.
inline QByteArray oneComponentBomb() {
    return dcScansOnly(1);
}

// 4096 x 4096 progressive grey whose valid DC scan is followed by far more AC scans of
// end-of-band runs than any encoder writes: every scan is a pass over every block.
inline QByteArray manyScansBomb() {
    QByteArray body = quantTable() + frameHeader(0xC2, 4096, 4096, {{1, 0x11}}) + oneCodeHuffmanTable(0, 0) +
                      oneCodeHuffmanTable(1, 0xE0) + scan({1}, 0, 0, 0, QByteArray(4096 / 8 * 4096 / 8 / 8, '\0'));
    for (int i = 0; i < 2000; ++i) body += scan({1}, 1, 63, 0, QByteArray(4, '\0'));
    return jpegFile(body);
}

}  // namespace vm::test
