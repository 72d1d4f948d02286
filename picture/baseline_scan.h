#pragma once

#include <QByteArrayView>

#include <array>
#include <optional>
#include <vector>

namespace vm {

// A JPEG whose one scan codes every component of its 8-bit YCbCr or grey frame sequentially
// with Huffman codes, as cameras write them, read far enough to copy its coded data as it
// stands and to code some of its MCUs again.
struct BaselineScan {
    struct Component {
        int frameIndex = 0;  // in the frame: 0 luminance (or grey), 1 and 2 chrominance
        int h = 1;
        int v = 1;
        int quantTable = 0;
        int dcTable = 0;
        int acTable = 0;
    };

    int width = 0;
    int height = 0;
    int mcuWidth = 8;  // in pixels
    int mcuHeight = 8;
    int mcuColumns = 0;
    int mcuRows = 0;
    int blocksInMcu = 0;
    // In the scan's order, which is the order of their blocks in an MCU.
    std::vector<Component> components;
    // Quantization steps in natural order, by table number.
    std::array<std::array<quint16, 64>, 4> quantization{};
    // The bytes of each Huffman table in its DHT segment: DC 0 to 3, then AC 0 to 3.
    std::array<QByteArrayView, 8> huffmanTables{};
    int restartInterval = 0;

    // The segments, marker included, that an output copies: every DQT and DHT of the header,
    // the frame and the scan header.
    std::vector<QByteArrayView> quantizationSegments;
    QByteArrayView frameSegment;
    std::vector<QByteArrayView> huffmanSegments;
    QByteArrayView scanSegment;
    // The entropy-coded data, up to the end-of-image marker that follows it.
    QByteArrayView data;

    int mcuCount() const { return mcuColumns * mcuRows; }
};

// The scan of a file that is such a JPEG, with its end-of-image marker right after the scan's
// data; nothing for any other file, however libjpeg would read it.
std::optional<BaselineScan> readBaselineScan(QByteArrayView file);

// The same from the header alone, up to the scan's header: the data is neither found nor
// checked, and the scan's data view is empty.
std::optional<BaselineScan> readBaselineHeader(QByteArrayView file);

}  // namespace vm
