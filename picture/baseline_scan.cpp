/*
 * Walks a JPEG file's marker segments up to its first scan and collects the tables, the frame and
 * scan layout and, on request, the extent of the coded data. HeaderReader::read steps along by the
 * stored segment lengths and hands each known kind to its own method, which fills the shared scan_
 * and returns false for what it does not accept. Order matters: the scan header is checked against
 * the frame and tables met before it. A refusal at any point gives an empty result, not a partly
 * filled one. No coefficients are decoded here.
 */
#include "picture/baseline_scan.h"

#include "picture/huffman_decoding.h"

#include <algorithm>
#include <cstring>

namespace vm {

namespace {

constexpr int kSof0 = 0xC0;  // baseline
constexpr int kSof1 = 0xC1;  // extended sequential, Huffman-coded
constexpr int kDht = 0xC4;
constexpr int kDqt = 0xDB;
constexpr int kDri = 0xDD;
constexpr int kSos = 0xDA;
constexpr int kEoi = 0xD9;

// Good for one read only: the members gather state along the way, and a successful read moves
// scan_ out.
class HeaderReader {
public:
    explicit HeaderReader(QByteArrayView file) : b_(file) {}

    // With withData false, stops at the scan's header: its data is neither found nor checked.
    std::optional<BaselineScan> read(bool withData);

private:
    // The cast matters where char is signed: without it a 0xFF byte would read as -1 and match no
    // marker.
    int at(qsizetype i) const { return static_cast<unsigned char>(b_[i]); }
    int be16(qsizetype i) const { return at(i) << 8 | at(i + 1); }

    bool readQuantization(qsizetype start, qsizetype end);
    bool readFrame(qsizetype start, qsizetype end);
    bool readHuffmanTables(qsizetype start, qsizetype end);
    bool readScanHeader(qsizetype start, qsizetype end);
    bool readData(qsizetype start);

    QByteArrayView b_;
    BaselineScan scan_;
    struct FrameComponent {
        int id = 0;
        int h = 1;
        int v = 1;
        int quantTable = 0;
    };
    // Kept in the order of the frame header; a position here is the component index the scan
    // header stores. Empty means no frame has been met yet.
    std::vector<FrameComponent> frame_;
    std::array<bool, 4> quantDefined_{};
};

// One segment may hold several tables back to back, so the loop runs until the segment is used up.
// A table defined again replaces the earlier one with the same id.
bool HeaderReader::readQuantization(qsizetype start, qsizetype end) {
    for (qsizetype p = start; p < end;) {
        const int precision = at(p) >> 4;
        const int id = at(p) & 15;
        const qsizetype size = precision == 0 ? 64 : 128;
        // The leading 1 is the byte holding precision and id. Checking the full size first keeps
        // the value loop below inside the segment.
        if (precision > 1 || id > 3 || p + 1 + size > end) return false;
        // The table comes in zigzag order; blocks are kept in natural order.
        static constexpr std::array<int, 64> kNatural = {
            0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
            41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
            30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
        for (int k = 0; k < 64; ++k) {
            const int value = precision == 0 ? at(p + 1 + k) : be16(p + 1 + 2 * qsizetype{k});
            // For example, the third value of a table (k = 2) goes to index 8, the start of the
            // second row.
            scan_.quantization[static_cast<std::size_t>(id)][static_cast<std::size_t>(kNatural[k])] =
                static_cast<quint16>(value);
        }
        quantDefined_[static_cast<std::size_t>(id)] = true;
        p += 1 + size;
    }
    return true;
}

bool HeaderReader::readFrame(qsizetype start, qsizetype end) {
    // A second frame header is refused, so the sizes and components cannot change once set.
    if (!frame_.empty() || end - start < 6) return false;
    const int precision = at(start);
    scan_.height = be16(start + 1);
    scan_.width = be16(start + 3);
    const int count = at(start + 5);
    if (precision != 8 || scan_.width == 0 || scan_.height == 0 || (count != 1 && count != 3) ||
        end - start != 6 + 3 * count)
        return false;
    int hMax = 1, vMax = 1;
    for (int i = 0; i < count; ++i) {
        const qsizetype p = start + 6 + 3 * qsizetype{i};
        FrameComponent c{at(p), at(p + 1) >> 4, at(p + 1) & 15, at(p + 2)};
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.quantTable > 3) return false;
        hMax = std::max(hMax, c.h);
        vMax = std::max(vMax, c.v);
        frame_.push_back(c);
    }
    // A grey picture's one block is its MCU only when it is not subsampled.
    if (count == 1 && (hMax != 1 || vMax != 1)) return false;
    scan_.mcuWidth = 8 * hMax;
    scan_.mcuHeight = 8 * vMax;
    // Rounded up so that a partly filled MCU at the edge counts: a width of 100 with 16-pixel MCUs
    // gives (100 + 15) / 16 = 7 columns.
    scan_.mcuColumns = (scan_.width + scan_.mcuWidth - 1) / scan_.mcuWidth;
    scan_.mcuRows = (scan_.height + scan_.mcuHeight - 1) / scan_.mcuHeight;
    return true;
}

bool HeaderReader::readHuffmanTables(qsizetype start, qsizetype end) {
    for (qsizetype p = start; p < end;) {
        if (p + 17 > end) return false;
        const int tableClass = at(p) >> 4;
        const int id = at(p) & 15;
        // One byte for class and id plus sixteen counts, one per code length; the loop adds one
        // symbol byte for each code counted.
        qsizetype size = 17;
        for (int length = 1; length <= 16; ++length) size += at(p + length);
        if (tableClass > 1 || id > 3 || p + size > end) return false;
        // DC tables (class 0) take slots 0 to 3 and AC tables (class 1) slots 4 to 7;
        // readScanHeader looks them up by the same rule. The slice starts at the class and id
        // byte, not at the counts.
        scan_.huffmanTables[static_cast<std::size_t>(tableClass) * 4 + static_cast<std::size_t>(id)] =
            b_.sliced(p, size);
        p += size;
    }
    return true;
}

bool HeaderReader::readScanHeader(qsizetype start, qsizetype end) {
    const int count = at(start);
    // The scan must carry all the frame's components at once, so a picture split over several
    // scans is refused here.
    if (frame_.empty() || count != static_cast<int>(frame_.size()) || end - start != 4 + 2 * count) return false;
    // Ss 0, Se 63, no successive approximation: every coefficient in one go.
    const qsizetype tail = start + 1 + 2 * qsizetype{count};
    if (at(tail) != 0 || at(tail + 1) != 63 || at(tail + 2) != 0) return false;
    std::vector<bool> taken(frame_.size());
    for (int i = 0; i < count; ++i) {
        const int id = at(start + 1 + 2 * qsizetype{i});
        const int tables = at(start + 2 + 2 * qsizetype{i});
        const auto found =
            std::find_if(frame_.begin(), frame_.end(), [id](const FrameComponent& c) { return c.id == id; });
        if (found == frame_.end()) return false;
        const auto index = static_cast<std::size_t>(found - frame_.begin());
        // A component named twice would leave another one without data. This also refuses a frame
        // whose components share an id, since the search finds the first of them each time.
        if (taken[index]) return false;
        taken[index] = true;
        BaselineScan::Component c{static_cast<int>(index), found->h,    found->v,
                                  found->quantTable,       tables >> 4, tables & 15};
        // The ids are four-bit values and can reach 15, so the range tests must come before the
        // lookups.
        if (c.dcTable > 3 || c.acTable > 3 || !quantDefined_[static_cast<std::size_t>(c.quantTable)] ||
            scan_.huffmanTables[static_cast<std::size_t>(c.dcTable)].isEmpty() ||
            scan_.huffmanTables[4 + static_cast<std::size_t>(c.acTable)].isEmpty())
            return false;
        // A one-component scan codes single blocks, which readFrame made its frame's MCU.
        scan_.blocksInMcu += c.h * c.v;
        scan_.components.push_back(c);
    }
    // Ten blocks is the JPEG limit for an interleaved MCU. Components sampled 2x2, 1x1 and 1x1
    // give 4 + 1 + 1 = 6.
    return scan_.blocksInMcu <= 10;
}

// The data runs from start to the first marker that is neither a stuffed byte nor, in a file
// with restart intervals, a restart marker; that one must end the picture.
bool HeaderReader::readData(qsizetype start) {
    qsizetype p = start;
    for (;;) {
        const auto* ff =
            static_cast<const char*>(std::memchr(b_.data() + p, 0xFF, static_cast<std::size_t>(b_.size() - p)));
        if (!ff) return false;
        p = ff - b_.data();
        if (p + 1 >= b_.size()) return false;
        const int next = at(p + 1);
        if (next == 0 || (scan_.restartInterval > 0 && next >= kFirstRestartMarker && next <= kLastRestartMarker)) {
            // Both bytes are skipped, so the search resumes after the pair.
            p += 2;
            continue;
        }
        if (next != kEoi) return false;
        // The end marker itself is left out of the data.
        scan_.data = b_.sliced(start, p - start);
        return true;
    }
}

std::optional<BaselineScan> HeaderReader::read(bool withData) {
    if (b_.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) return std::nullopt;
    qsizetype p = 2;
    while (p + 4 <= b_.size()) {
        if (at(p) != 0xFF) return std::nullopt;
        const int marker = at(p + 1);
        if (marker == 0xFF) {  // a fill byte before a marker
            ++p;
            continue;
        }
        const int length = be16(p + 2);
        // The stored length counts its own two bytes but not the marker: with p = 2 and length 67
        // the content runs from 6 up to, not including, 71.
        const qsizetype start = p + 4, end = p + 2 + length;
        if (length < 2 || end > b_.size()) return std::nullopt;
        // Kept from the marker on, so the segment is whole with its marker and length.
        const QByteArrayView segment = b_.sliced(p, end - p);
        bool ok = true;
        if (marker == kDqt) {
            ok = readQuantization(start, end);
            scan_.quantizationSegments.push_back(segment);
        } else if (marker == kSof0 || marker == kSof1) {
            ok = readFrame(start, end);
            scan_.frameSegment = segment;
        } else if (marker == kDht) {
            ok = readHuffmanTables(start, end);
            scan_.huffmanSegments.push_back(segment);
        } else if (marker == kDri) {
            ok = length == 4;
            // A later restart segment replaces the value, and 0 turns restart markers off for
            // readData.
            if (ok) scan_.restartInterval = be16(start);
        } else if (marker == kSos) {
            if (!readScanHeader(start, end) || (withData && !readData(end))) return std::nullopt;
            scan_.scanSegment = segment;
            return std::move(scan_);
        } else if ((marker >= 0xC0 && marker <= 0xCF) || marker == 0xDC || marker == kEoi || marker == 0xD8 ||
                   (marker >= kFirstRestartMarker && marker <= kLastRestartMarker)) {
            // Any other frame, arithmetic tables, a number of lines, or the picture ending
            // before its scan.
            return std::nullopt;
        }
        if (!ok) return std::nullopt;
        // Segments of other kinds, such as comments and application data, arrive here with ok
        // still true and are stepped over.
        p = end;
    }
    return std::nullopt;
}

}  // namespace

std::optional<BaselineScan> readBaselineScan(QByteArrayView file) {
    return HeaderReader(file).read(true);
}

// Also succeeds on a file cut off right after its scan header, as the end marker is not looked
// for.
std::optional<BaselineScan> readBaselineHeader(QByteArrayView file) {
    return HeaderReader(file).read(false);
}

}  // namespace vm
