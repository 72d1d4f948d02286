#include "picture/jpeg_splice.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <future>

#include <QtEndian>

namespace vm {

namespace {

// Where each coefficient of the zigzag order stands in a block's natural order.
constexpr std::array<int, 64> kNaturalOrder = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                               12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                               35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                               58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A DC value further from zero than this is no 8-bit picture's, and sums of the differences of
// a damaged file could otherwise run past what an int holds.
constexpr int kMaxDcValue = 32767;
// The most extra bits a code is followed by.
constexpr int kMaxValueBits = 15;

constexpr int kEndOfBlock = 0x00;
constexpr int kSixteenZeros = 0xF0;

// The value of the size bits that follow a code, as JPEG extends them to a signed number.
int extend(quint32 bits, int size) {
    const auto value = static_cast<int>(bits);
    return value < (1 << (size - 1)) ? value - (1 << size) + 1 : value;
}

int sizeOf(int value) {
    return static_cast<int>(std::bit_width(static_cast<unsigned>(std::abs(value))));
}

// Copies the coded bits of data from `from` up to `to` (to the end of the data where there is
// no `to`) after what out has written.
void copyBits(QByteArrayView data, const ScanPlace& from, const ScanPlace* to, BitWriter& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    qsizetype offset = from.offset;
    const qsizetype end = to ? to->offset : data.size();
    const int tail = to ? static_cast<int>(to->position % 8) : 0;
    if (const int used = static_cast<int>(from.position % 8); used > 0 && offset < data.size()) {
        const unsigned byte = bytes[offset];
        if (offset == end) {  // from and to lie in one byte
            if (tail > used) out.put(byte >> (8 - tail), tail - used);
            return;
        }
        out.put(byte, 8 - used);
        offset += byte == 0xFF ? 2 : 1;
    }
    while (offset < end) {
        if (end - offset >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + offset, sizeof word);
            if (!hasByteFF(word)) {
                out.put64(qFromBigEndian(word));
                offset += 8;
                continue;
            }
        }
        const unsigned byte = bytes[offset];
        out.put(byte, 8);
        offset += byte == 0xFF ? 2 : 1;
    }
    if (tail > 0 && end < data.size()) out.put(bytes[end] >> (8 - tail), tail);
}

// Writes shifted data a stretch at a time, each made in the same buffer, so that the data is
// copied once, into the file, whatever its size.
bool writeShifted(const ShiftedData& shifted, const std::function<bool(QByteArrayView)>& write) {
    constexpr qsizetype kStretch = qsizetype{1} << 20;
    const QByteArrayView data = shifted.data;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    QByteArray made;
    made.reserve(kStretch + kStretch / 8);
    BitWriter::Pending pending = shifted.before;
    ScanPlace from = shifted.from;
    for (;;) {
        qsizetype to = std::min(from.offset + kStretch, data.size());
        // A 0xFF and the zero stuffed after it stay in one stretch.
        while (to < data.size() && bytes[to - 1] == 0xFF) ++to;
        const bool last = to == data.size();
        const ScanPlace end{0, {}, to};
        made.resize(0);
        {
            BitWriter bits(made);
            bits.put(pending.bits, pending.count);
            copyBits(data, from, last ? nullptr : &end, bits);
            if (last) bits.padToByte();
            pending = bits.pending();
        }
        if (!write(made)) return false;
        if (last) return true;
        from = end;
    }
}

// Where a reader stands, as a place in its data.
ScanPlace placeOf(const BitReader& bits, const std::array<int, 4>& dc) {
    return {bits.position(), dc, bits.byteOffset()};
}

// A reader of data that goes on from place.
std::optional<BitReader> readerAt(QByteArrayView data, const ScanPlace& place) {
    BitReader bits(data, place.offset, place.position / 8);
    if (!bits.skipMany(static_cast<int>(place.position % 8))) return std::nullopt;
    return bits;
}

void appendMarker(QByteArray& out, int code, QByteArrayView payload) {
    const auto length = static_cast<int>(payload.size()) + 2;
    out.append('\xFF').append(static_cast<char>(code));
    out.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF));
    out.append(payload);
}

}  // namespace

QByteArray& JpegPieces::own(QByteArray bytes) {
    return std::get<QByteArray>(pieces_.emplace_back(std::move(bytes)));
}

void JpegPieces::keep(QByteArrayView source) {
    pieces_.emplace_back(source);
}

void JpegPieces::shift(const ShiftedData& source) {
    pieces_.emplace_back(source);
}

bool JpegPieces::writeTo(const std::function<bool(QByteArrayView)>& write, qsizetype from) const {
    if (from > 0) {
        return writeTo([&write, skip = from](QByteArrayView piece) mutable {
            const qsizetype skipped = std::min(skip, piece.size());
            skip -= skipped;
            return skipped == piece.size() || write(piece.sliced(skipped));
        });
    }
    for (const auto& piece : pieces_) {
        if (const auto* shifted = std::get_if<ShiftedData>(&piece)) {
            if (!writeShifted(*shifted, write)) return false;
        } else if (const auto* own = std::get_if<QByteArray>(&piece)) {
            if (!write(*own)) return false;
        } else if (!write(std::get<QByteArrayView>(piece))) {
            return false;
        }
    }
    return true;
}

QByteArray JpegPieces::joined() const {
    QByteArray whole;
    writeTo([&whole](QByteArrayView piece) {
        whole.append(piece);
        return true;
    });
    return whole;
}

bool JpegPieces::beginsWith(const JpegPieces& start) const {
    if (start.pieces_.size() > pieces_.size()) return false;
    for (std::size_t i = 0; i < start.pieces_.size(); ++i) {
        const bool last = i + 1 == start.pieces_.size();
        const auto* own = std::get_if<QByteArray>(&pieces_[i]);
        const auto* view = std::get_if<QByteArrayView>(&pieces_[i]);
        if (const auto* startOwn = std::get_if<QByteArray>(&start.pieces_[i])) {
            if (!own || (last ? !own->startsWith(*startOwn) : *own != *startOwn)) return false;
        } else if (const auto* startView = std::get_if<QByteArrayView>(&start.pieces_[i])) {
            if (!view || view->data() != startView->data() || view->size() < startView->size() ||
                (!last && view->size() != startView->size()))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

qsizetype JpegPieces::ownBytes() const {
    qsizetype bytes = 0;
    for (const auto& piece : pieces_)
        if (const auto* own = std::get_if<QByteArray>(&piece)) bytes += own->size();
    return bytes;
}

ScanSplice::ScanSplice(const BaselineScan& scan) : scan_(scan) {
    for (const BaselineScan::Component& c : scan.components) {
        const auto dc = static_cast<std::size_t>(c.dcTable), ac = static_cast<std::size_t>(c.acTable);
        // Past its class and number, a table's bytes are those the tables take.
        const QByteArrayView dcBytes = scan.huffmanTables[dc], acBytes = scan.huffmanTables[4 + ac];
        usable_ = usable_ && dcTables_[dc].build(dcBytes) && acTables_[ac].build(acBytes) &&
                  dcCodes_[dc].build(dcBytes) && acCodes_[ac].build(acBytes);
        if (usable_) acSkips_[ac] = skipTable(acCodes_[ac]);
        blockComponents_.insert(blockComponents_.end(), static_cast<std::size_t>(c.h) * static_cast<std::size_t>(c.v),
                                static_cast<int>(&c - scan.components.data()));
    }
    usable_ = usable_ && blockComponents_.size() <= kMaxMcuBlocks;
}

ScanSplice::SkipTable ScanSplice::skipTable(const HuffmanCodes& codes) {
    SkipTable table{};
    for (int symbol = 0; symbol < 256; ++symbol) {
        const int length = codes.length(symbol), run = symbol >> 4, size = symbol & 15;
        const int total = length + size;
        if (length == 0 || total > kSkipBits) continue;
        const bool value = size != 0;
        const int advance = value ? run + 1 : run == 15 ? 16 : 64;
        const auto entry = static_cast<quint16>(total | advance << 5 | (value ? 1 << 12 : 0));
        // Every pattern that starts with the code, whatever its value bits and what follows.
        const quint32 first = codes.code(symbol) << (kSkipBits - length);
        for (quint32 bits = first; bits < first + (quint32{1} << (kSkipBits - length)); ++bits) table[bits] = entry;
    }
    return table;
}

bool ScanSplice::skipAc(BitReader& bits, const SkipTable& skip, const HuffmanTable& table) const {
    for (int k = 1; k < 64;) {
        if (bits.count() < kSkipBits) bits.refill();
        const quint16 entry = skip[bits.peek(kSkipBits)];
        const int length = entry & 31;
        if (length != 0 && length <= bits.count()) {
            const int advance = entry >> 5 & 127;
            if ((entry & 1 << 12) != 0 && k + advance > 64) return false;
            bits.skip(length);
            k += advance;
            continue;
        }
        const int symbol = table.decode(bits);
        if (symbol < 0) return false;
        const int run = symbol >> 4, size = symbol & 15;
        if (size == 0) {
            if (run != 15) return true;
            k += 16;
            continue;
        }
        k += run;
        if (k > 63 || !bits.has(size)) return false;
        bits.skip(size);
        ++k;
    }
    return true;
}

bool ScanSplice::decodeMcu(BitReader& bits, DcValues& dc, CoefficientBlock* blocks) const {
    for (std::size_t b = 0; b < blockComponents_.size(); ++b) {
        const BaselineScan::Component& c = scan_.components[static_cast<std::size_t>(blockComponents_[b])];
        const HuffmanTable& acTable = acTables_[static_cast<std::size_t>(c.acTable)];
        int& last = dc[static_cast<std::size_t>(blockComponents_[b])];
        const int size = dcTables_[static_cast<std::size_t>(c.dcTable)].decode(bits);
        if (size < 0 || size > kMaxValueBits || !bits.has(size)) return false;
        if (size > 0) {
            last += extend(bits.peek(size), size);
            bits.skip(size);
            if (std::abs(last) > kMaxDcValue) return false;
        }
        if (!blocks) {
            if (!skipAc(bits, acSkips_[static_cast<std::size_t>(c.acTable)], acTable)) return false;
            continue;
        }
        CoefficientBlock& block = blocks[b];
        block.fill(0);
        block[0] = static_cast<qint16>(last);
        for (int k = 1; k < 64; ++k) {
            const int symbol = acTable.decode(bits);
            if (symbol < 0) return false;
            const int run = symbol >> 4, valueSize = symbol & 15;
            if (valueSize == 0) {
                if (run != 15) break;
                k += 15;
                continue;
            }
            k += run;
            if (k > 63 || !bits.has(valueSize)) return false;
            block[static_cast<std::size_t>(kNaturalOrder[static_cast<std::size_t>(k)])] =
                static_cast<qint16>(extend(bits.peek(valueSize), valueSize));
            bits.skip(valueSize);
        }
    }
    return true;
}

bool ScanSplice::encodeMcu(BitWriter& out, DcValues& dc, const CoefficientBlock* blocks) const {
    for (std::size_t b = 0; b < blockComponents_.size(); ++b) {
        const BaselineScan::Component& c = scan_.components[static_cast<std::size_t>(blockComponents_[b])];
        const HuffmanCodes& dcCodes = dcCodes_[static_cast<std::size_t>(c.dcTable)];
        const HuffmanCodes& acCodes = acCodes_[static_cast<std::size_t>(c.acTable)];
        const CoefficientBlock& block = blocks[b];
        int& last = dc[static_cast<std::size_t>(blockComponents_[b])];
        const int difference = block[0] - last;
        last = block[0];
        const int size = sizeOf(difference);
        if (size > kMaxValueBits || dcCodes.length(size) == 0) return false;
        out.put(dcCodes.code(size), dcCodes.length(size));
        if (size > 0) out.put(static_cast<quint32>(difference < 0 ? difference - 1 : difference), size);
        int run = 0;
        for (int k = 1; k < 64; ++k) {
            const int value = block[static_cast<std::size_t>(kNaturalOrder[static_cast<std::size_t>(k)])];
            if (value == 0) {
                ++run;
                continue;
            }
            for (; run > 15; run -= 16) {
                if (acCodes.length(kSixteenZeros) == 0) return false;
                out.put(acCodes.code(kSixteenZeros), acCodes.length(kSixteenZeros));
            }
            const int valueSize = sizeOf(value);
            const int symbol = run << 4 | valueSize;
            if (valueSize > kMaxValueBits || acCodes.length(symbol) == 0) return false;
            out.put(acCodes.code(symbol), acCodes.length(symbol));
            out.put(static_cast<quint32>(value < 0 ? value - 1 : value), valueSize);
            run = 0;
        }
        if (run > 0) {
            if (acCodes.length(kEndOfBlock) == 0) return false;
            out.put(acCodes.code(kEndOfBlock), acCodes.length(kEndOfBlock));
        }
    }
    return true;
}

bool ScanSplice::findIntervals() {
    const QByteArrayView data = scan_.data;
    intervals_.assign(1, 0);
    for (qsizetype p = 0;;) {
        const auto* ff = static_cast<const char*>(std::memchr(data.data() + p, 0xFF, std::size_t(data.size() - p)));
        if (!ff || ff - data.data() + 1 >= data.size()) break;
        p = ff - data.data();
        const int next = static_cast<unsigned char>(data[p + 1]);
        p += 2;
        if (next == 0) continue;
        // The markers count on from 0 to 7 and round again.
        const auto expected = static_cast<int>((intervals_.size() - 1) % 8);
        if (next != kFirstRestartMarker + expected) return false;
        intervals_.push_back(p);
    }
    const qint64 count = (qint64{scan_.mcuCount()} + scan_.restartInterval - 1) / scan_.restartInterval;
    return static_cast<qint64>(intervals_.size()) == count;
}

std::optional<ScanRowIndex> ScanSplice::indexRows(int last) const {
    if (!usable_ || scan_.restartInterval > 0) return std::nullopt;
    last = std::clamp(last, 0, scan_.mcuRows - 1);
    ScanRowIndex index;
    index.reserve(static_cast<std::size_t>(last) + 1);
    BitReader bits(scan_.data);
    DcValues dc{};
    for (int row = 0;; ++row) {
        index.push_back(placeOf(bits, dc));
        if (row == last) return index;
        for (int m = 0; m < scan_.mcuColumns; ++m)
            if (!decodeMcu(bits, dc, nullptr)) return std::nullopt;
    }
}

namespace {

// The fewest MCUs in restart intervals worth parsing on two cores: below this, starting a
// thread costs more than it saves.
constexpr int kMcusParsedOnTwoCores = 2048;

}  // namespace

bool ScanSplice::readRows(int first, int end, const ScanRowIndex* index, std::optional<int> endColumn) {
    if (!usable_) return false;
    firstRow_ = std::clamp(first, 0, scan_.mcuRows);
    endRow_ = std::clamp(end, firstRow_, scan_.mcuRows);
    const int columns = scan_.mcuColumns, total = scan_.mcuCount();
    const int interval = scan_.restartInterval;
    writable_ = !endColumn || *endColumn >= columns;
    // Of the MCUs from `from` to `to` - 1, which lie in one interval or in the scan without any,
    // the first whose codes need not be parsed: the one in endColumn of their last row, whose
    // start ends the MCUs before it.
    const auto parsedEnd = [&](int from, int to) {
        if (writable_ || from >= to) return to;
        return std::clamp((to - 1) / columns * columns + std::max(*endColumn, 0), from, to);
    };
    // Where an MCU that is not parsed would start: nowhere, for nothing to take it.
    const ScanPlace unknown{-1, {}, -1};
    if (interval > 0) {
        if (!findIntervals()) return false;
        mcuBegin_ = firstRow_ * columns / interval * interval;
        mcuEnd_ = std::min((endRow_ * columns + interval - 1) / interval * interval, total);
    } else {
        mcuBegin_ = firstRow_ * columns;
        mcuEnd_ = endRow_ * columns;
    }
    const auto read = static_cast<std::size_t>(mcuEnd_ - mcuBegin_);
    changed_.assign(read, 0);
    blocksAt_.assign(read, -1);
    blocks_.clear();
    starts_.clear();
    intervalEnds_.clear();
    starts_.reserve(read + 1);
    DcValues dc{};
    if (interval > 0) {
        const int intervals = (mcuEnd_ - mcuBegin_ + interval - 1) / interval;
        starts_.resize(read);
        intervalEnds_.resize(static_cast<std::size_t>(intervals));
        // Parses the intervals numbered first to end - 1 of those read.
        const auto parseIntervals = [&](int firstInterval, int endInterval) {
            for (int i = firstInterval; i < endInterval; ++i) {
                const int mcu = mcuBegin_ + i * interval;
                BitReader bits(dataOf(mcu));
                DcValues at{};
                const int intervalEnd = std::min(mcu + interval, mcuEnd_), parsed = parsedEnd(mcu, intervalEnd);
                for (int m = mcu; m < intervalEnd; ++m) {
                    starts_[static_cast<std::size_t>(m - mcuBegin_)] = m <= parsed ? placeOf(bits, at) : unknown;
                    if (m < parsed && !decodeMcu(bits, at, nullptr)) return false;
                }
                intervalEnds_[static_cast<std::size_t>(i)] = parsed == intervalEnd ? placeOf(bits, at) : unknown;
            }
            return true;
        };
        // Each interval's codes stand on their own: with enough of them, the later half is
        // parsed on the other core.
        if (mcuEnd_ - mcuBegin_ < kMcusParsedOnTwoCores || intervals < 2) return parseIntervals(0, intervals);
        std::future<bool> later = std::async(std::launch::async, parseIntervals, intervals / 2, intervals);
        const bool earlier = parseIntervals(0, intervals / 2);
        return later.get() && earlier;
    }
    BitReader bits(scan_.data);
    // The parse starts at the last row found beforehand that is not past the first one read.
    int from = 0;
    if (index && !index->empty() && index->size() <= static_cast<std::size_t>(scan_.mcuRows)) {
        from = std::min(firstRow_, static_cast<int>(index->size()) - 1);
        const ScanPlace& start = (*index)[static_cast<std::size_t>(from)];
        if (start.offset < 0 || start.offset > scan_.data.size()) return false;
        std::optional<BitReader> there = readerAt(scan_.data, start);
        if (!there) return false;
        bits = *there;
        dc = start.dc;
    }
    for (int m = from * columns; m < mcuBegin_; ++m)
        if (!decodeMcu(bits, dc, nullptr)) return false;
    const int parsed = parsedEnd(mcuBegin_, mcuEnd_);
    for (int m = mcuBegin_; m < mcuEnd_; ++m) {
        starts_.push_back(m <= parsed ? placeOf(bits, dc) : unknown);
        if (m < parsed && !decodeMcu(bits, dc, nullptr)) return false;
    }
    starts_.push_back(parsed == mcuEnd_ ? placeOf(bits, dc) : unknown);
    return true;
}

QByteArrayView ScanSplice::dataOf(int mcu) const {
    const int interval = scan_.restartInterval;
    if (interval == 0) return scan_.data;
    const auto at = static_cast<std::size_t>(mcu / interval);
    const qsizetype start = intervals_[at];
    // An interval's data ends before the restart marker after it.
    const qsizetype stop = at + 1 < intervals_.size() ? intervals_[at + 1] - 2 : scan_.data.size();
    return scan_.data.sliced(start, stop - start);
}

const ScanPlace& ScanSplice::startOf(int mcu) const {
    return starts_[static_cast<std::size_t>(mcu - mcuBegin_)];
}

const ScanPlace& ScanSplice::endOf(int mcu) const {
    const int interval = scan_.restartInterval;
    if (interval > 0 && ((mcu + 1) % interval == 0 || mcu + 1 == scan_.mcuCount()))
        return intervalEnds_[static_cast<std::size_t>((mcu - mcuBegin_) / interval)];
    return startOf(mcu + 1);
}

bool ScanSplice::decodeAt(int mcu, McuBlocks& blocks, ScanPlace& next) const {
    const ScanPlace& start = startOf(mcu);
    std::optional<BitReader> bits = readerAt(dataOf(mcu), start);
    DcValues dc = start.dc;
    if (!bits || !decodeMcu(*bits, dc, blocks.data())) return false;
    next = placeOf(*bits, dc);
    return true;
}

CoefficientBlock* ScanSplice::changeMcu(int mcu) {
    const auto at = static_cast<std::size_t>(mcu - mcuBegin_);
    changed_[at] = 1;
    if (blocksAt_[at] < 0) {
        blocksAt_[at] = static_cast<int>(blocks_.size());
        blocks_.resize(blocks_.size() + blockComponents_.size());
    }
    return &blocks_[static_cast<std::size_t>(blocksAt_[at])];
}

bool ScanSplice::writeFrom(BitWriter& out, int from, DcValues dc, std::optional<ScanPlace>& rest) const {
    const int interval = scan_.restartInterval;
    // The MCUs of the interval `from` lies in; without intervals, those read, the data after
    // them following as it stands.
    const int end = interval > 0 ? std::min((from / interval + 1) * interval, scan_.mcuCount()) : mcuEnd_;
    const QByteArrayView data = dataOf(from);
    int m = from;
    while (m < end) {
        if (changed(m)) {
            if (!encodeMcu(out, dc,
                           &blocks_[static_cast<std::size_t>(blocksAt_[static_cast<std::size_t>(m - mcuBegin_)])]))
                return false;
            ++m;
            continue;
        }
        if (dc == startOf(m).dc) {
            // This MCU and those after it up to the next changed one are decoded as they stand.
            int next = m + 1;
            while (next < end && !changed(next)) ++next;
            if (interval == 0 && next == end) {
                rest = startOf(m);
                return true;
            }
            const ScanPlace& to = next < end ? startOf(next) : endOf(end - 1);
            copyBits(data, startOf(m), &to, out);
            dc = to.dc;
            m = next;
            continue;
        }
        // An MCU after changed ones codes its DC values as differences from theirs.
        McuBlocks blocks;
        ScanPlace next;
        if (!decodeAt(m, blocks, next) || !encodeMcu(out, dc, blocks.data())) return false;
        ++m;
    }
    // Past the MCUs read, the data follows as it stands where its DC values do.
    if (interval > 0 || m == scan_.mcuCount()) return true;
    if (dc != startOf(m).dc) return false;
    rest = startOf(m);
    return true;
}

void ScanSplice::writeTablesAndScan(QByteArray& out, QSize size, bool restarts) const {
    for (const QByteArrayView segment : scan_.quantizationSegments) out.append(segment);
    QByteArray frame = scan_.frameSegment.toByteArray();
    frame[5] = static_cast<char>(size.height() >> 8);
    frame[6] = static_cast<char>(size.height() & 0xFF);
    frame[7] = static_cast<char>(size.width() >> 8);
    frame[8] = static_cast<char>(size.width() & 0xFF);
    out.append(frame);
    for (const QByteArrayView segment : scan_.huffmanSegments) out.append(segment);
    if (restarts) {
        const char interval[] = {static_cast<char>(scan_.restartInterval >> 8),
                                 static_cast<char>(scan_.restartInterval & 0xFF)};
        appendMarker(out, 0xDD, QByteArrayView(interval, 2));
    }
    out.append(scan_.scanSegment);
}

QByteArray ScanSplice::rowsFile(int firstColumn, int endColumn) const {
    QByteArray out("\xFF\xD8", 2);
    const int top = firstRow_ * scan_.mcuHeight, columns = scan_.mcuColumns, interval = scan_.restartInterval;
    firstColumn = std::clamp(firstColumn, 0, columns);
    endColumn = std::clamp(endColumn, firstColumn, columns);
    const int height = std::min(endRow_ * scan_.mcuHeight, scan_.height) - top;
    const int width = std::min(endColumn * scan_.mcuWidth, scan_.width) - firstColumn * scan_.mcuWidth;
    const bool wholeRows = firstColumn == 0 && endColumn == columns;
    const int first = firstRow_ * columns, end = endRow_ * columns;
    // Restart intervals of whole rows, the first of them starting the rows, are copied as they
    // stand, their markers numbered from 0; the last may hold rows past those asked for.
    if (wholeRows && interval > 0 && interval % columns == 0 && first % interval == 0 && first < end) {
        const int intervalsEnd = (end + interval - 1) / interval;
        writeTablesAndScan(
            out, {width, std::min(intervalsEnd * interval / columns * scan_.mcuHeight, scan_.height) - top}, true);
        for (int i = first / interval; i < intervalsEnd; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const qsizetype start = intervals_[at];
            const qsizetype stop = at + 1 < intervals_.size() ? intervals_[at + 1] - 2 : scan_.data.size();
            out.append(scan_.data.sliced(start, stop - start));
            if (i + 1 < intervalsEnd)
                out.append('\xFF').append(static_cast<char>(kFirstRestartMarker + (i - first / interval) % 8));
        }
        return out.append("\xFF\xD9", 2);
    }
    writeTablesAndScan(out, {width, height}, false);
    {
        BitWriter bits(out);
        DcValues dc{};
        // Each stretch of the MCUs from `from` to `to` - 1 within one restart interval has its
        // first MCU coded again with its DC values as differences from those before it here; the
        // rest of it is as it stands.
        const auto writeMcus = [&](int from, int to) {
            for (int m = from; m < to;) {
                const int stretchEnd = interval > 0 ? std::min((m / interval + 1) * interval, to) : to;
                McuBlocks blocks;
                ScanPlace next;
                if (!decodeAt(m, blocks, next) || !encodeMcu(bits, dc, blocks.data())) return false;
                const ScanPlace& after = endOf(stretchEnd - 1);
                if (m + 1 < stretchEnd) copyBits(dataOf(m), next, &after, bits);
                dc = after.dc;
                m = stretchEnd;
            }
            return true;
        };
        if (wholeRows) {
            if (!writeMcus(first, end)) return {};
        } else {
            for (int row = firstRow_; row < endRow_; ++row)
                if (!writeMcus(row * columns + firstColumn, row * columns + endColumn)) return {};
        }
        bits.padToByte();
    }
    return out.append("\xFF\xD9", 2);
}

qsizetype ScanSplice::tailRoom(qsizetype sourceBytes) const {
    // An MCU coded again may take more room than it did, a drawing's sharp edges most of all:
    // 64 bytes more for each changed block, about what a busy block takes, spares copying the
    // whole tail to grow it.
    return sourceBytes + 4096 + static_cast<qsizetype>(blocks_.size()) * 64;
}

bool ScanSplice::writeIntervals(JpegPieces& out) const {
    const QByteArrayView data = scan_.data;
    const int interval = scan_.restartInterval;
    const auto changedIn = [&](std::size_t i) {
        const int first = static_cast<int>(i) * interval, last = std::min(first + interval, scan_.mcuCount());
        return first >= mcuBegin_ && first < mcuEnd_ &&
               std::any_of(changed_.begin() + (first - mcuBegin_), changed_.begin() + (last - mcuBegin_),
                           [](char c) { return c != 0; });
    };
    std::size_t i = 0;
    while (i < intervals_.size() && !changedIn(i)) ++i;
    // The intervals before the first changed one, with the markers after them, stay as they are.
    out.keep(data.first(i < intervals_.size() ? intervals_[i] : data.size()));
    if (i == intervals_.size()) return true;
    std::size_t last = intervals_.size() - 1;
    while (!changedIn(last)) --last;
    QByteArray& tail = out.own();
    tail.reserve(tailRoom((last + 1 < intervals_.size() ? intervals_[last + 1] : data.size()) - intervals_[i]));
    for (; i <= last; ++i) {
        const qsizetype start = intervals_[i], end = i + 1 < intervals_.size() ? intervals_[i + 1] : data.size();
        if (!changedIn(i)) {
            tail.append(data.sliced(start, end - start));
            continue;
        }
        const int first = static_cast<int>(i) * interval;
        int from = first;
        while (!changed(from)) ++from;
        const ScanPlace& at = startOf(from);
        const QByteArrayView intervalData = dataOf(first);
        tail.append(intervalData.first(at.offset));
        {
            BitWriter bits(tail);
            if (const int used = static_cast<int>(at.position % 8); used > 0)
                bits.put(static_cast<unsigned char>(intervalData[at.offset]) >> (8 - used), used);
            std::optional<ScanPlace> rest;
            if (!writeFrom(bits, from, at.dc, rest)) return false;
            bits.padToByte();
        }
        // The restart marker that ends the interval.
        if (i + 1 < intervals_.size()) tail.append(data.sliced(end - 2, 2));
    }
    // The intervals after the last changed one stay as they are.
    if (last + 1 < intervals_.size()) out.keep(data.sliced(intervals_[last + 1]));
    return true;
}

bool ScanSplice::writeSpliced(JpegPieces& out) const {
    const QByteArrayView data = scan_.data;
    const auto first = std::find(changed_.begin(), changed_.end(), 1);
    if (first == changed_.end()) {
        out.keep(data);
        return true;
    }
    const int firstChanged = mcuBegin_ + static_cast<int>(first - changed_.begin());
    const ScanPlace& start = startOf(firstChanged);
    out.keep(data.first(start.offset));
    QByteArray& tail = out.own();
    tail.reserve(tailRoom(startOf(mcuEnd_).offset - start.offset));
    std::optional<ScanPlace> rest;
    BitWriter::Pending pending;
    {
        BitWriter bits(tail);
        const int startBits = static_cast<int>(start.position % 8);
        if (startBits > 0) bits.put(static_cast<unsigned char>(data[start.offset]) >> (8 - startBits), startBits);
        if (!writeFrom(bits, firstChanged, start.dc, rest)) return false;
        if (!rest) bits.padToByte();
        pending = bits.pending();
    }
    if (rest) out.shift({data, *rest, pending});
    return true;
}

std::optional<QByteArray> ScanSplice::header(const JfifFields& jfif, const QList<JpegMarker>& markers) const {
    QByteArray out;
    qsizetype markerBytes = 0;
    for (const JpegMarker& m : markers) markerBytes += m.payload.size() + 4;
    out.reserve(markerBytes + 4096);
    out.append("\xFF\xD8", 2);
    const char jfifPayload[] = {'J',
                                'F',
                                'I',
                                'F',
                                '\0',
                                static_cast<char>(jfif.majorVersion),
                                static_cast<char>(jfif.minorVersion),
                                static_cast<char>(jfif.densityUnit),
                                static_cast<char>(jfif.xDensity >> 8),
                                static_cast<char>(jfif.xDensity & 0xFF),
                                static_cast<char>(jfif.yDensity >> 8),
                                static_cast<char>(jfif.yDensity & 0xFF),
                                '\0',
                                '\0'};
    appendMarker(out, 0xE0, QByteArrayView(jfifPayload, sizeof jfifPayload));
    for (const JpegMarker& m : markers) {
        // A marker's length field holds no more.
        if (m.payload.size() > 65533) return std::nullopt;
        appendMarker(out, m.code, m.payload);
    }
    writeTablesAndScan(out, {scan_.width, scan_.height}, scan_.restartInterval > 0);
    return out;
}

qsizetype ScanSplice::dataKeptBefore(int mcu) const {
    // Whole intervals before the one that holds the MCU, or the codes before the MCU's first
    // byte, which write keeps up to the first MCU changed.
    if (scan_.restartInterval > 0) return intervals_[static_cast<std::size_t>(mcu / scan_.restartInterval)];
    return startOf(mcu).offset;
}

std::optional<JpegPieces> ScanSplice::write(const JfifFields& jfif, const QList<JpegMarker>& markers) const {
    if (!writable_) return std::nullopt;
    std::optional<QByteArray> start = header(jfif, markers);
    if (!start) return std::nullopt;
    JpegPieces jpeg(*std::move(start));
    if (!(scan_.restartInterval > 0 ? writeIntervals(jpeg) : writeSpliced(jpeg))) return std::nullopt;
    jpeg.own("\xFF\xD9");
    return jpeg;
}

}  // namespace vm
