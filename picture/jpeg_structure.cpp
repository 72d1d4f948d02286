#include "picture/jpeg_structure.h"

#include "picture/huffman_decoding.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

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
constexpr int kBlockCoefficients = 64;

enum Marker : std::uint8_t {
    Sof0 = 0xC0,
    Sof15 = 0xCF,
    Dht = 0xC4,
    Jpg = 0xC8,
    Dac = 0xCC,
    Dri = 0xDD,
    Rst0 = kFirstRestartMarker,
    Rst7 = kLastRestartMarker,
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
    // Of the scan being read: its Huffman tables, 0 to 3.
    int dcTable = 0;
    int acTable = 0;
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

// The tables of a component in a scan, and for a sequential scan the codes of a block that
// holds nothing but an unchanged DC value (difference 0, then end of block), most blocks of a
// smooth picture.
struct BlockTables {
    bool build(QByteArrayView dcTable, QByteArrayView acTable) {
        if (!dc.build(dcTable) || !ac.build(acTable)) return false;
        if (dc.zeroLength() > 0 && ac.zeroLength() > 0) {
            emptyBlockLength = dc.zeroLength() + ac.zeroLength();
            emptyBlock = dc.zeroCode() << ac.zeroLength() | ac.zeroCode();
        }
        return true;
    }

    HuffmanTable dc;
    HuffmanTable ac;
    quint32 emptyBlock = 0;
    int emptyBlockLength = 0;
};

// Each read below takes one block's codes, as libjpeg's decoder of that kind of scan takes
// them, and is false where the data ends before they do.

// A DC difference: its size, then that many bits.
bool readDcDifference(BitReader& bits, const HuffmanTable& dc) {
    const int size = dc.decode(bits);
    if (size < 0 || size > 15 || !bits.has(size)) return false;
    bits.skip(size);
    return true;
}

bool readSequentialBlock(BitReader& bits, const BlockTables& tables) {
    if (tables.emptyBlockLength > 0 && bits.has(tables.emptyBlockLength) &&
        bits.peek(tables.emptyBlockLength) == tables.emptyBlock) {
        bits.skip(tables.emptyBlockLength);
        return true;
    }
    if (!readDcDifference(bits, tables.dc)) return false;
    for (int k = 1; k < kBlockCoefficients; ++k) {
        const int symbol = tables.ac.decode(bits);
        if (symbol < 0) return false;
        const int run = symbol >> 4;
        const int size = symbol & 15;
        if (size == 0) {
            // End of block, or a run of 16 zeros.
            if (run != 15) break;
            k += 15;
            continue;
        }
        if (!bits.has(size)) return false;
        bits.skip(size);
        k += run;
    }
    return true;
}

// A progressive AC band of one component, Ss to Se in zigzag order, and the blocks that an
// end-of-band run still leaves empty.
struct SpectralBand {
    int ss = 0;
    int se = 0;
    qint64 endOfBandRun = 0;
};

// The run of blocks an end-of-band code starts, this one among them: 2^r and r more bits.
bool readEndOfBandRun(BitReader& bits, int r, SpectralBand& band) {
    band.endOfBandRun = qint64{1} << r;
    if (r == 0) return true;
    if (!bits.has(r)) return false;
    band.endOfBandRun += bits.peek(r);
    bits.skip(r);
    return true;
}

// Bits a to b of a mask of 64, none where a > b.
std::uint64_t bitsFromTo(int a, int b) {
    if (a > b) return 0;
    return (~std::uint64_t{0} << a) & (~std::uint64_t{0} >> (63 - b));
}

// The first pass over a band: runs of zeros and new coefficients, each nonzero one marked in
// nonzero (bit k for zigzag position k).
bool readAcFirst(BitReader& bits, const HuffmanTable& ac, SpectralBand& band, std::uint64_t& nonzero) {
    if (band.endOfBandRun > 0) {
        --band.endOfBandRun;
        return true;
    }
    for (int k = band.ss; k <= band.se; ++k) {
        const int symbol = ac.decode(bits);
        if (symbol < 0) return false;
        const int run = symbol >> 4;
        const int size = symbol & 15;
        if (size != 0) {
            k += run;
            if (!bits.has(size)) return false;
            bits.skip(size);
            // libjpeg puts a coefficient a run carries past the block's end at its last place.
            nonzero |= std::uint64_t{1} << std::min(k, kBlockCoefficients - 1);
        } else if (run == 15) {
            k += 15;
        } else {
            if (!readEndOfBandRun(bits, run, band)) return false;
            --band.endOfBandRun;
            break;
        }
    }
    return true;
}

// A refining pass: a correction bit for every coefficient already nonzero that it passes, and
// new coefficients of one bit, each after a run of coefficients still zero.
bool readAcRefinement(BitReader& bits, const HuffmanTable& ac, SpectralBand& band, std::uint64_t& nonzero) {
    int k = band.ss;
    if (band.endOfBandRun == 0) {
        for (; k <= band.se; ++k) {
            const int symbol = ac.decode(bits);
            if (symbol < 0) return false;
            const int run = symbol >> 4;
            const bool newCoefficient = (symbol & 15) != 0;
            if (newCoefficient) {
                if (!bits.has(1)) return false;
                bits.skip(1);
            } else if (run != 15) {
                if (!readEndOfBandRun(bits, run, band)) return false;
                break;
            }
            // Passes run zero coefficients and stops on the next zero one (a run of 16 zeros
            // passes it too), with a correction bit for each nonzero one on the way.
            std::uint64_t zeros = ~nonzero & bitsFromTo(k, band.se);
            for (int i = 0; i < run && zeros != 0; ++i) zeros &= zeros - 1;
            const int stop = zeros != 0 ? std::countr_zero(zeros) : band.se + 1;
            if (!bits.skipMany(std::popcount(nonzero & bitsFromTo(k, stop - 1)))) return false;
            k = stop;
            if (newCoefficient) nonzero |= std::uint64_t{1} << std::min(k, kBlockCoefficients - 1);
        }
    }
    if (band.endOfBandRun > 0) {
        if (!bits.skipMany(std::popcount(nonzero & bitsFromTo(k, band.se)))) return false;
        --band.endOfBandRun;
    }
    return true;
}

// Which coefficients of each block of a component earlier scans made nonzero, bit k for zigzag
// position k, in pages of blocks made when one of their blocks first gets one: a hostile file
// of end-of-band runs over a huge picture takes none.
class NonzeroCoefficients {
public:
    std::uint64_t of(qint64 block) const {
        const auto page = static_cast<std::size_t>(block / kPageBlocks);
        return page < pages_.size() && pages_[page] ? (*pages_[page])[static_cast<std::size_t>(block % kPageBlocks)]
                                                    : 0;
    }
    void set(qint64 block, std::uint64_t nonzero) {
        const auto page = static_cast<std::size_t>(block / kPageBlocks);
        if (page >= pages_.size()) pages_.resize(page + 1);
        if (!pages_[page]) pages_[page] = std::make_unique<Page>();
        (*pages_[page])[static_cast<std::size_t>(block % kPageBlocks)] = nonzero;
    }

private:
    static constexpr qint64 kPageBlocks = 512;
    using Page = std::array<std::uint64_t, kPageBlocks>;
    std::vector<std::unique_ptr<Page>> pages_;
};

class Walker {
public:
    explicit Walker(QByteArrayView bytes) : b_(bytes) {}

    JpegStructure walk();

private:
    using ScanComponents = std::array<Component*, kMaxComponents>;
    using CoefficientsSeen = std::array<NonzeroCoefficients, kMaxComponents>;

    int at(qsizetype i) const { return static_cast<unsigned char>(b_[i]); }
    int be16(qsizetype i) const { return at(i) << 8 | at(i + 1); }

    // False where the header is one libjpeg itself refuses; the walk then leaves the file to it.
    bool readFrame(qsizetype start, int length, int marker);
    void readHuffmanTables(qsizetype start, qsizetype end);
    std::optional<JpegStructure> readScan(qsizetype start, int length);
    // Skips entropy-coded data: stuffed bytes and restart markers belong to it. Returns the
    // number of bytes skipped.
    qint64 skipEntropyData();
    bool onlyFillBytesFollow() const;
    JpegStructure judgeWholeFile() const;
    JpegStructure judgeEndAfterScan(const ScanComponents& inScan, int count, QByteArrayView data) const;
    // Reads every block of a scan in the order its data codes them, with readBlock(component
    // in the scan, block number in a one-component scan), and restarted() after each restart
    // marker. False as soon as readBlock is.
    template <typename ReadBlock, typename Restarted>
    bool everyBlock(const ScanComponents& inScan, int count, BitReader& bits, Restarted restarted,
                    ReadBlock readBlock) const;
    bool sequentialScanIsWhole(const ScanComponents& inScan, int count, QByteArrayView data) const;
    bool progressiveScanIsWhole(const ScanComponents& inScan, int count, qsizetype bandAt, QByteArrayView data);

    QByteArrayView b_;
    qsizetype pos_ = 0;
    Frame frame_;
    qint64 entropyBytes_ = 0;
    qint64 blockVisits_ = 0;
    // The Huffman tables defined so far, DC 0 to 3 then AC 0 to 3, where their DHT segment
    // holds them; empty for none.
    std::array<QByteArrayView, 8> huffmanTables_{};
    qint64 restartInterval_ = 0;
    // Set where the walk reads every progressive scan's codes.
    CoefficientsSeen* coefficientsSeen_ = nullptr;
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
    for (qsizetype i = 0; i < frame_.count; ++i) {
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

void Walker::readHuffmanTables(qsizetype start, qsizetype end) {
    for (qsizetype p = start; p + 17 <= end;) {
        const int tableClass = at(p) >> 4;
        const int id = at(p) & 15;
        qsizetype size = 17;
        for (int length = 1; length <= 16; ++length) size += at(p + length);
        // libjpeg refuses the segment; the scan that would use it never decodes.
        if (tableClass > 1 || id > 3 || p + size > end) return;
        huffmanTables_[std::size_t(tableClass) * 4 + std::size_t(id)] = b_.sliced(p, size);
        p += size;
    }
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
    ScanComponents inScan{};
    qint64 blocks = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const int id = at(start + 1 + 2 * i);
        Component* found = nullptr;
        for (int k = 0; k < frame_.count && !found; ++k) {
            if (frame_.components[static_cast<std::size_t>(k)].id == id) found = &frame_.components[std::size_t(k)];
        }
        if (!found) return JpegStructure::Plausible;
        inScan[static_cast<std::size_t>(i)] = found;
        blocks += blocksOf(frame_, *found);
    }
    for (qsizetype i = 0; i < count; ++i) {
        const int tables = at(start + 2 + 2 * i);
        inScan[static_cast<std::size_t>(i)]->dcTable = tables >> 4;
        inScan[static_cast<std::size_t>(i)]->acTable = tables & 15;
    }
    const qsizetype tail = start + 1 + 2 * qsizetype{count};
    // A sequential frame's scans carry every coefficient, whatever their band fields say.
    const bool dcBand = !frame_.progressive || at(tail) == 0;
    const bool firstPass = !frame_.progressive || (at(tail + 2) >> 4) == 0;

    pos_ = start + length - 2;
    const qsizetype dataStart = pos_;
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
    if (coefficientsSeen_ && !progressiveScanIsWhole(inScan, count, tail, b_.sliced(dataStart, data)))
        return JpegStructure::Truncated;
    if (onlyFillBytesFollow()) return judgeEndAfterScan(inScan, count, b_.sliced(dataStart, data));
    return std::nullopt;
}

bool Walker::onlyFillBytesFollow() const {
    for (qsizetype i = pos_; i < b_.size(); ++i) {
        if (at(i) != 0xFF) return false;
    }
    return true;
}

// A file may end right after its last scan's data, without the end-of-image marker; libjpeg
// then supplies the marker. Nothing is made up as long as the scan needs no data past the end.
JpegStructure Walker::judgeEndAfterScan(const ScanComponents& inScan, int count, QByteArrayView data) const {
    const JpegStructure whole = judgeWholeFile();
    if (whole != JpegStructure::Plausible) return whole;
    // The arithmetic decoder reads zeros past its data without a word: a cut scan looks whole.
    if (frame_.arithmetic) return JpegStructure::Truncated;
    if (!frame_.progressive) {
        return sequentialScanIsWhole(inScan, count, data) ? JpegStructure::EndMarkerMissing : JpegStructure::Truncated;
    }
    // Every scan has been read on the way here.
    if (coefficientsSeen_) return JpegStructure::EndMarkerMissing;
    // A progressive scan that refines coefficients reads a bit for each one that earlier scans
    // made nonzero: the file is walked again, reading every scan.
    CoefficientsSeen seen;
    Walker again(b_);
    again.coefficientsSeen_ = &seen;
    return again.walk();
}

template <typename ReadBlock, typename Restarted>
bool Walker::everyBlock(const ScanComponents& inScan, int count, BitReader& bits, Restarted restarted,
                        ReadBlock readBlock) const {
    // Each restart interval starts on a byte of its own, after a restart marker.
    const auto startMcu = [&](qint64 mcu) {
        if (restartInterval_ == 0 || mcu == 0 || mcu % restartInterval_ != 0) return;
        bits.restart();
        restarted();
    };
    if (count == 1) {
        // One component alone is coded block by block, without an interleaved scan's padding.
        const qint64 blocks = blocksOf(frame_, *inScan[0]);
        for (qint64 block = 0; block < blocks; ++block) {
            startMcu(block);
            if (!readBlock(0, block)) return false;
        }
        return true;
    }
    const qint64 mcus =
        ceilDiv(frame_.width, 8 * qint64{frame_.hMax}) * ceilDiv(frame_.height, 8 * qint64{frame_.vMax});
    for (qint64 mcu = 0; mcu < mcus; ++mcu) {
        startMcu(mcu);
        for (int i = 0; i < count; ++i) {
            const Component& c = *inScan[static_cast<std::size_t>(i)];
            for (int block = 0; block < c.h * c.v; ++block) {
                if (!readBlock(i, mcu)) return false;
            }
        }
    }
    return true;
}

bool Walker::sequentialScanIsWhole(const ScanComponents& inScan, int count, QByteArrayView data) const {
    std::array<BlockTables, kMaxComponents> tables;
    for (int i = 0; i < count; ++i) {
        const Component& c = *inScan[static_cast<std::size_t>(i)];
        // A table libjpeg has not got, or refuses, stops its decoding too.
        if (c.dcTable > 3 || c.acTable > 3 ||
            !tables[static_cast<std::size_t>(i)].build(huffmanTables_[static_cast<std::size_t>(c.dcTable)],
                                                       huffmanTables_[4 + static_cast<std::size_t>(c.acTable)]))
            return false;
    }
    BitReader bits(data);
    return everyBlock(
        inScan, count, bits, [] {},
        [&](int i, qint64) { return readSequentialBlock(bits, tables[static_cast<std::size_t>(i)]); });
}

// A scan's band and successive approximation as libjpeg accepts them: a DC scan of one or
// more components, or an AC band of one; a refining pass one bit below the pass before.
bool Walker::progressiveScanIsWhole(const ScanComponents& inScan, int count, qsizetype bandAt, QByteArrayView data) {
    const int ss = at(bandAt);
    const int se = at(bandAt + 1);
    const int ah = at(bandAt + 2) >> 4;
    const int al = at(bandAt + 2) & 15;
    const bool dc = ss == 0;
    if (dc ? se != 0 : (ss > se || se >= kBlockCoefficients || count != 1)) return false;
    if ((ah != 0 && al != ah - 1) || al > 13) return false;
    BitReader bits(data);
    if (dc && ah != 0) {
        // Refining DC values takes one bit a block.
        return everyBlock(
            inScan, count, bits, [] {},
            [&](int, qint64) {
                if (!bits.has(1)) return false;
                bits.skip(1);
                return true;
            });
    }
    std::array<HuffmanTable, kMaxComponents> tables;
    for (int i = 0; i < count; ++i) {
        const Component& c = *inScan[static_cast<std::size_t>(i)];
        const int selector = dc ? c.dcTable : c.acTable;
        if (selector > 3 || !tables[static_cast<std::size_t>(i)].build(
                                huffmanTables_[(dc ? 0 : 4) + static_cast<std::size_t>(selector)]))
            return false;
    }
    if (dc) {
        return everyBlock(
            inScan, count, bits, [] {},
            [&](int i, qint64) { return readDcDifference(bits, tables[static_cast<std::size_t>(i)]); });
    }
    const auto component = static_cast<std::size_t>(inScan[0] - frame_.components.data());
    NonzeroCoefficients& seen = (*coefficientsSeen_)[component];
    SpectralBand band{ss, se, 0};
    const auto restarted = [&] { band.endOfBandRun = 0; };
    const auto read = ah == 0 ? readAcFirst : readAcRefinement;
    return everyBlock(inScan, count, bits, restarted, [&](int, qint64 block) {
        const std::uint64_t before = seen.of(block);
        std::uint64_t nonzero = before;
        if (!read(bits, tables[0], band, nonzero)) return false;
        if (nonzero != before) seen.set(block, nonzero);
        return true;
    });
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
        } else if (marker == Dht) {
            readHuffmanTables(start, start + length - 2);
        } else if (marker == Dri && length >= 4) {
            restartInterval_ = be16(start);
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
