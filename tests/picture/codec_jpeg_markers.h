#pragma once

// Walks the marker structure of a JPEG file, for tests that check or patch it.

#include <gtest/gtest.h>
#include <QByteArray>

#include <vector>

namespace vm::test {

struct JpegSegment {
    int marker = 0;        // the byte after 0xFF: 0xD8 SOI, 0xE0 APP0, 0xDB DQT, ...
    qsizetype offset = 0;  // of the 0xFF that starts the marker
    QByteArray payload;    // what follows the 2-byte length; empty for markers without one
};

inline int byteAt(const QByteArray& bytes, qsizetype i) {
    return static_cast<unsigned char>(bytes.at(i));
}

inline int bigEndian16(const QByteArray& bytes, qsizetype i) {
    return byteAt(bytes, i) << 8 | byteAt(bytes, i + 1);
}

// Every marker in file order, restart markers inside entropy-coded data included. Stops after
// EOI or at the first byte that breaks the structure (reported as a test failure).
inline std::vector<JpegSegment> jpegSegments(const QByteArray& jpeg) {
    std::vector<JpegSegment> segments;
    qsizetype pos = 0;
    while (pos + 1 < jpeg.size()) {
        if (byteAt(jpeg, pos) != 0xFF) {
            ADD_FAILURE() << "no marker at offset " << pos;
            break;
        }
        JpegSegment segment{byteAt(jpeg, pos + 1), pos, {}};
        pos += 2;
        const bool standalone =
            segment.marker == 0xD8 || segment.marker == 0xD9 || (segment.marker >= 0xD0 && segment.marker <= 0xD7);
        if (!standalone) {
            if (pos + 2 > jpeg.size()) {
                ADD_FAILURE() << "marker length cut off at offset " << pos;
                break;
            }
            const int length = bigEndian16(jpeg, pos);
            segment.payload = jpeg.mid(pos + 2, length - 2);
            pos += length;
        }
        segments.push_back(segment);
        if (segment.marker == 0xD9) break;
        if (segment.marker == 0xDA || (segment.marker >= 0xD0 && segment.marker <= 0xD7)) {
            // Entropy-coded data: 0xFF 0x00 is a stuffed data byte, anything else a marker.
            while (pos + 1 < jpeg.size() && !(byteAt(jpeg, pos) == 0xFF && byteAt(jpeg, pos + 1) != 0)) ++pos;
        }
    }
    return segments;
}

inline const JpegSegment* findSegment(const std::vector<JpegSegment>& segments, int marker) {
    for (const JpegSegment& s : segments) {
        if (s.marker == marker) return &s;
    }
    return nullptr;
}

// The same file with every segment of the given marker left out.
inline QByteArray withoutSegments(const QByteArray& jpeg, int marker) {
    QByteArray result = jpeg;
    const std::vector<JpegSegment> segments = jpegSegments(jpeg);
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if (it->marker == marker) result.remove(it->offset, it->payload.size() + 4);
    }
    return result;
}

// The same file whose frame header (SOF0 or SOF2) claims another picture size.
inline QByteArray withClaimedSize(const QByteArray& jpeg, int width, int height) {
    QByteArray result = jpeg;
    for (const JpegSegment& s : jpegSegments(jpeg)) {
        if (s.marker == 0xC0 || s.marker == 0xC2) {
            const qsizetype at = s.offset + 5;  // after FF Cx, the length and the precision byte
            result[at] = char(height >> 8);
            result[at + 1] = char(height);
            result[at + 2] = char(width >> 8);
            result[at + 3] = char(width);
            return result;
        }
    }
    ADD_FAILURE() << "no frame header";
    return result;
}

}  // namespace vm::test
