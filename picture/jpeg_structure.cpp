#include "picture/jpeg_structure.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace vm {

namespace {

// Arithmetic coding squeezes a blank picture into almost nothing (12 megapixels of white in
// 211 bytes), so its data bounds nothing by itself. A photograph takes well under 100 pixels a
// byte; beyond this many pixels a byte the picture must be at most of a size that decodes in a
// fraction of a second.
constexpr qint64 kMaxPixelsPerArithmeticByte = 1024;
constexpr qint64 kArithmeticPixelsAlwaysAccepted = qint64{1} << 24;
// Encoders make one pass over each block for its DC values and a few for its AC bands and their
// refinements; a file asking for more is built to cost time.
constexpr qint64 kMaxPassesOverEachBlock = 64;
constexpr int kMaxComponents = 4;

enum Marker : std::uint8_t {
    Sof0 = 0xC0,
    Sof15 = 0xCF,
    Dht = 0xC4,
    Jpg = 0xC8,
    Dac = 0xCC,
    Rst0 = 0xD0,
    Rst7 = 0xD7,
    Soi = 0xD8,
    Eoi = 0xD9,
    Sos = 0xDA,
    Tem = 0x01,
};

struct Component {
    int id = 0;
    int h = 1;
    int v = 1;
    bool hasDc = false;
};

struct Frame {
    bool seen = false;
    bool progressive = false;
    bool arithmetic = false;
    qint64 width = 0;
    qint64 height = 0;
    int count = 0;
    std::array<Component, kMaxComponents> components{};
    int hMax = 1;
    int vMax = 1;
};

qint64 ceilDiv(qint64 a, qint64 b) {
    return (a + b - 1) / b;
}

// The component's own 8x8 blocks, without the padding an interleaved scan adds: a lower bound
// of what any scan of it decodes.
qint64 blocksOf(const Frame& f, const Component& c) {
    const qint64 width = ceilDiv(f.width * c.h, f.hMax);
    const qint64 height = ceilDiv(f.height * c.v, f.vMax);
    return ceilDiv(width, 8) * ceilDiv(height, 8);
}

class Walker {
public:
    explicit Walker(QByteArrayView bytes) : b_(bytes) {}

    JpegStructure walk();

private:
    int at(qsizetype i) const { return static_cast<unsigned char>(b_[i]); }
    int be16(qsizetype i) const { return at(i) << 8 | at(i + 1); }

    // False where the header is one libjpeg itself refuses; the walk then leaves the file to it.
    bool readFrame(qsizetype start, int length, int marker);
    std::optional<JpegStructure> readScan(qsizetype start, int length);
    // Skips entropy-coded data: stuffed bytes and restart markers belong to it. Returns the
    // number of bytes skipped.
    qint64 skipEntropyData();
    JpegStructure judgeWholeFile() const;

    QByteArrayView b_;
    qsizetype pos_ = 0;
    Frame frame_;
    qint64 entropyBytes_ = 0;
    qint64 blockVisits_ = 0;
};

bool Walker::readFrame(qsizetype start, int length, int marker) {
    if (frame_.seen || length < 8) return false;
    frame_.seen = true;
    frame_.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    frame_.arithmetic = marker >= 0xC9;
    frame_.height = be16(start + 1);
    frame_.width = be16(start + 3);
    frame_.count = at(start + 5);
    if (frame_.count < 1 || frame_.count > kMaxComponents || length < 8 + 3 * frame_.count) return false;
    if (frame_.width == 0 || frame_.height == 0) return false;
    for (int i = 0; i < frame_.count; ++i) {
        Component& c = frame_.components[static_cast<std::size_t>(i)];
        c.id = at(start + 6 + 3 * i);
        c.h = at(start + 7 + 3 * i) >> 4;
        c.v = at(start + 7 + 3 * i) & 15;
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4) return false;
        frame_.hMax = std::max(frame_.hMax, c.h);
        frame_.vMax = std::max(frame_.vMax, c.v);
    }
    return true;
}

qint64 Walker::skipEntropyData() {
    const qsizetype start = pos_;
    while (pos_ < b_.size()) {
        const auto* next = static_cast<const char*>(std::memchr(b_.data() + pos_, 0xFF, std::size_t(b_.size() - pos_)));
        if (!next) {
            pos_ = b_.size();
            break;
        }
        pos_ = next - b_.data();
        if (pos_ + 1 >= b_.size()) break;
        const int following = at(pos_ + 1);
        if (following == 0 || (following >= Rst0 && following <= Rst7)) {
            pos_ += 2;
            continue;
        }
        break;
    }
    return pos_ - start;
}

std::optional<JpegStructure> Walker::readScan(qsizetype start, int length) {
    const int count = at(start);
    if (!frame_.seen || count < 1 || count > kMaxComponents || length != 6 + 2 * count) return JpegStructure::Plausible;
    std::array<Component*, kMaxComponents> inScan{};
    qint64 blocks = 0;
    for (int i = 0; i < count; ++i) {
        const int id = at(start + 1 + 2 * i);
        Component* found = nullptr;
        for (int k = 0; k < frame_.count && !found; ++k) {
            if (frame_.components[static_cast<std::size_t>(k)].id == id) found = &frame_.components[std::size_t(k)];
        }
        if (!found) return JpegStructure::Plausible;
        inScan[static_cast<std::size_t>(i)] = found;
        blocks += blocksOf(frame_, *found);
    }
    const qsizetype tail = start + 1 + 2 * count;
    // A sequential frame's scans carry every coefficient, whatever their band fields say.
    const bool dcBand = !frame_.progressive || at(tail) == 0;
    const bool firstPass = !frame_.progressive || (at(tail + 2) >> 4) == 0;

    pos_ = start + length - 2;
    const qint64 data = skipEntropyData();
    entropyBytes_ += data;
    blockVisits_ += blocks;
    if (dcBand) {
        // Every Huffman code is at least one bit, and a DC pass decodes one per block.
        if (!frame_.arithmetic && data * 8 < blocks) return JpegStructure::EndsBeforeComplete;
        if (firstPass) {
            for (int i = 0; i < count; ++i) inScan[static_cast<std::size_t>(i)]->hasDc = true;
        }
    }
    return std::nullopt;
}

JpegStructure Walker::judgeWholeFile() const {
    if (!frame_.seen) return JpegStructure::Plausible;
    qint64 frameBlocks = 0;
    for (int i = 0; i < frame_.count; ++i) {
        const Component& c = frame_.components[static_cast<std::size_t>(i)];
        if (!c.hasDc) return JpegStructure::EndsBeforeComplete;
        frameBlocks += blocksOf(frame_, c);
    }
    if (blockVisits_ > kMaxPassesOverEachBlock * frameBlocks) return JpegStructure::TooMuchWork;
    const qint64 pixels = frame_.width * frame_.height;
    if (frame_.arithmetic && pixels > kArithmeticPixelsAlwaysAccepted &&
        pixels > kMaxPixelsPerArithmeticByte * entropyBytes_)
        return JpegStructure::TooMuchWork;
    return JpegStructure::Plausible;
}

JpegStructure Walker::walk() {
    if (b_.size() < 2 || at(0) != 0xFF || at(1) != Soi) return JpegStructure::Plausible;
    pos_ = 2;
    for (;;) {
        // As libjpeg does, bytes before a marker are skipped, and so are fill bytes.
        while (pos_ < b_.size() && at(pos_) != 0xFF) ++pos_;
        while (pos_ < b_.size() && at(pos_) == 0xFF) ++pos_;
        if (pos_ >= b_.size()) return JpegStructure::Truncated;
        const int marker = at(pos_++);
        if (marker == Eoi) return judgeWholeFile();
        // 0xFF 0x00 outside a scan is no marker; libjpeg skips it as stray bytes.
        if (marker == 0 || marker == Soi || marker == Tem || (marker >= Rst0 && marker <= Rst7)) continue;
        if (pos_ + 2 > b_.size()) return JpegStructure::Truncated;
        const int length = be16(pos_);
        if (length < 2) return JpegStructure::Plausible;
        if (pos_ + length > b_.size()) return JpegStructure::Truncated;
        const qsizetype start = pos_ + 2;
        if (marker >= Sof0 && marker <= Sof15 && marker != Dht && marker != Jpg && marker != Dac) {
            if (!readFrame(start, length, marker)) return JpegStructure::Plausible;
        } else if (marker == Sos) {
            if (length < 3) return JpegStructure::Plausible;
            if (const std::optional<JpegStructure> verdict = readScan(start, length)) return *verdict;
            continue;
        }
        pos_ += length;
    }
}

}  // namespace

JpegStructure judgeJpegStructure(QByteArrayView bytes) {
    return Walker(bytes).walk();
}

}  // namespace vm
