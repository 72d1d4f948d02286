#include "picture/jpeg_splice.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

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

// Copies the coded bits from `from` up to `to` (to the end of the data where there is no `to`),
// counted as BitReader::position counts them, after what out has written.
void copyBits(QByteArrayView data, qint64 from, std::optional<qint64> to, BitWriter& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    qsizetype offset = dataOffset(data, from / 8);
    const qsizetype end = to ? dataOffset(data, *to / 8) : data.size();
    const int tail = to ? static_cast<int>(*to % 8) : 0;
    if (const int used = static_cast<int>(from % 8); used > 0 && offset < data.size()) {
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

void appendMarker(QByteArray& out, int code, QByteArrayView payload) {
    const auto length = static_cast<int>(payload.size()) + 2;
    out.append('\xFF').append(static_cast<char>(code));
    out.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF));
    out.append(payload);
}

}  // namespace

ScanSplice::ScanSplice(const BaselineScan& scan) : scan_(scan) {
    for (const BaselineScan::Component& c : scan.components) {
        const auto dc = static_cast<std::size_t>(c.dcTable), ac = static_cast<std::size_t>(c.acTable);
        // Past its class and number, a table's bytes are those the tables take.
        const QByteArrayView dcBytes = scan.huffmanTables[dc], acBytes = scan.huffmanTables[4 + ac];
        usable_ = usable_ && dcTables_[dc].build(dcBytes) && acTables_[ac].build(acBytes) &&
                  dcCodes_[dc].build(dcBytes) && acCodes_[ac].build(acBytes);
        if (usable_) acSkips_[ac] = skipTable(acCodes_[ac]);
        blockComponents_.insert(blockComponents_.end(), static_cast<std::size_t>(c.h * c.v),
                                static_cast<int>(&c - scan.components.data()));
    }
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
        index.push_back({bits.position(), dc});
        if (row == last) return index;
        for (int m = 0; m < scan_.mcuColumns; ++m)
            if (!decodeMcu(bits, dc, nullptr)) return std::nullopt;
    }
}

bool ScanSplice::readRows(int first, int end, const ScanRowIndex* index) {
    if (!usable_) return false;
    firstRow_ = std::clamp(first, 0, scan_.mcuRows);
    endRow_ = std::clamp(end, firstRow_, scan_.mcuRows);
    const int columns = scan_.mcuColumns, total = scan_.mcuCount();
    const int interval = scan_.restartInterval;
    if (interval > 0) {
        if (!findIntervals()) return false;
        mcuBegin_ = firstRow_ * columns / interval * interval;
        mcuEnd_ = std::min((endRow_ * columns + interval - 1) / interval * interval, total);
    } else {
        mcuBegin_ = firstRow_ * columns;
        mcuEnd_ = endRow_ * columns;
    }
    const auto read = static_cast<std::size_t>(mcuEnd_ - mcuBegin_);
    blocks_.assign(read * blockComponents_.size(), CoefficientBlock{});
    changed_.assign(read, 0);
    starts_.clear();
    DcValues dc{};
    if (interval > 0) {
        for (int mcu = mcuBegin_; mcu < mcuEnd_; mcu += interval) {
            BitReader bits(scan_.data, intervals_[static_cast<std::size_t>(mcu / interval)]);
            dc = {};
            for (int m = mcu; m < std::min(mcu + interval, mcuEnd_); ++m)
                if (!decodeMcu(bits, dc, blocksAt(m))) return false;
        }
        return true;
    }
    BitReader bits(scan_.data);
    // The parse starts at the last row found beforehand that is not past the first one read.
    int from = 0;
    if (index && !index->empty() && index->size() <= static_cast<std::size_t>(scan_.mcuRows)) {
        from = std::min(firstRow_, static_cast<int>(index->size()) - 1);
        const ScanPlace& start = (*index)[static_cast<std::size_t>(from)];
        bits = BitReader(scan_.data, dataOffset(scan_.data, start.position / 8), start.position / 8);
        if (!bits.skipMany(static_cast<int>(start.position % 8))) return false;
        dc = start.dc;
    }
    for (int m = from * columns; m < mcuBegin_; ++m)
        if (!decodeMcu(bits, dc, nullptr)) return false;
    starts_.reserve(read + 1);
    for (int m = mcuBegin_; m < mcuEnd_; ++m) {
        starts_.push_back({bits.position(), dc});
        if (!decodeMcu(bits, dc, blocksAt(m))) return false;
    }
    starts_.push_back({bits.position(), dc});
    return true;
}

CoefficientBlock* ScanSplice::blocksAt(int mcu) {
    return &blocks_[static_cast<std::size_t>(mcu - mcuBegin_) * blockComponents_.size()];
}

const CoefficientBlock* ScanSplice::blocksOf(int mcu) const {
    return &blocks_[static_cast<std::size_t>(mcu - mcuBegin_) * blockComponents_.size()];
}

CoefficientBlock* ScanSplice::changeMcu(int mcu) {
    changed_[static_cast<std::size_t>(mcu - mcuBegin_)] = 1;
    return blocksAt(mcu);
}

void ScanSplice::writeTablesAndScan(QByteArray& out, int height, bool restarts) const {
    for (const QByteArrayView segment : scan_.quantizationSegments) out.append(segment);
    QByteArray frame = scan_.frameSegment.toByteArray();
    frame[5] = static_cast<char>(height >> 8);
    frame[6] = static_cast<char>(height & 0xFF);
    out.append(frame);
    for (const QByteArrayView segment : scan_.huffmanSegments) out.append(segment);
    if (restarts) {
        const char interval[] = {static_cast<char>(scan_.restartInterval >> 8),
                                 static_cast<char>(scan_.restartInterval & 0xFF)};
        appendMarker(out, 0xDD, QByteArrayView(interval, 2));
    }
    out.append(scan_.scanSegment);
}

QByteArray ScanSplice::rowsFile() const {
    QByteArray out("\xFF\xD8", 2);
    const int top = firstRow_ * scan_.mcuHeight, columns = scan_.mcuColumns, interval = scan_.restartInterval;
    const int first = firstRow_ * columns, end = endRow_ * columns;
    // Restart intervals of whole rows, the first of them starting the rows, are copied as they
    // stand, their markers numbered from 0; the last may hold rows past those asked for.
    if (interval > 0 && interval % columns == 0 && first % interval == 0 && first < end) {
        const int intervalsEnd = (end + interval - 1) / interval;
        writeTablesAndScan(out, std::min(intervalsEnd * interval / columns * scan_.mcuHeight, scan_.height) - top,
                           true);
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
    writeTablesAndScan(out, std::min(endRow_ * scan_.mcuHeight, scan_.height) - top, false);
    {
        BitWriter bits(out);
        DcValues dc{};
        // The first MCU's DC values are differences from zero here; the rest is as it stands,
        // but where restart markers would have to be numbered anew.
        const int copyFrom = starts_.empty() || first == end ? end : first + 1;
        for (int m = first; m < copyFrom; ++m)
            if (!encodeMcu(bits, dc, blocksOf(m))) return {};
        if (copyFrom < end)
            copyBits(scan_.data, starts_[static_cast<std::size_t>(copyFrom - mcuBegin_)].position,
                     starts_[static_cast<std::size_t>(end - mcuBegin_)].position, bits);
        bits.padToByte();
    }
    return out.append("\xFF\xD9", 2);
}

qsizetype ScanSplice::tailRoom(qsizetype kept) const {
    // An MCU coded again may take more room than it did, a drawing's sharp edges most of all:
    // 64 bytes more for each changed block, about what a busy block takes, spares copying the
    // whole tail to grow it.
    const auto changedCount = static_cast<qsizetype>(std::count(changed_.begin(), changed_.end(), 1));
    return scan_.data.size() - kept + 4096 + changedCount * static_cast<qsizetype>(blockComponents_.size()) * 64;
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
    out.kept = data.first(i < intervals_.size() ? intervals_[i] : data.size());
    out.tail.reserve(tailRoom(out.kept.size()));
    for (; i < intervals_.size(); ++i) {
        const qsizetype start = intervals_[i], end = i + 1 < intervals_.size() ? intervals_[i + 1] : data.size();
        if (!changedIn(i)) {
            out.tail.append(data.sliced(start, end - start));
            continue;
        }
        {
            BitWriter bits(out.tail);
            DcValues dc{};
            const int first = static_cast<int>(i) * interval, last = std::min(first + interval, scan_.mcuCount());
            for (int m = first; m < last; ++m)
                if (!encodeMcu(bits, dc, blocksOf(m))) return false;
            bits.padToByte();
        }
        // The restart marker that ends the interval.
        if (i + 1 < intervals_.size()) out.tail.append(data.sliced(end - 2, 2));
    }
    return true;
}

bool ScanSplice::writeSpliced(JpegPieces& out) const {
    const QByteArrayView data = scan_.data;
    const auto first = std::find(changed_.begin(), changed_.end(), 1);
    if (first == changed_.end()) {
        out.kept = data;
        return true;
    }
    const int firstChanged = mcuBegin_ + static_cast<int>(first - changed_.begin());
    const int lastChanged =
        mcuBegin_ + static_cast<int>(changed_.rend() - std::find(changed_.rbegin(), changed_.rend(), 1)) - 1;
    const ScanPlace& start = starts_[static_cast<std::size_t>(firstChanged - mcuBegin_)];
    const qsizetype startByte = dataOffset(data, start.position / 8);
    out.kept = data.first(startByte);
    out.tail.reserve(tailRoom(startByte));
    BitWriter bits(out.tail);
    const int startBits = static_cast<int>(start.position % 8);
    if (startBits > 0) bits.put(static_cast<unsigned char>(data[startByte]) >> (8 - startBits), startBits);
    DcValues dc = start.dc;
    int next = firstChanged;
    for (; next <= lastChanged; ++next)
        if (!encodeMcu(bits, dc, blocksOf(next))) return false;
    // The MCU after them codes its DC values as differences from theirs.
    if (next < scan_.mcuCount() && dc != starts_[static_cast<std::size_t>(next - mcuBegin_)].dc) {
        if (next >= mcuEnd_ || !encodeMcu(bits, dc, blocksOf(next))) return false;
        ++next;
    }
    copyBits(data, starts_[static_cast<std::size_t>(next - mcuBegin_)].position, std::nullopt, bits);
    bits.padToByte();
    return true;
}

std::optional<JpegPieces> ScanSplice::write(const JfifFields& jfif, const QList<JpegMarker>& markers) const {
    JpegPieces jpeg;
    QByteArray& out = jpeg.head;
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
    writeTablesAndScan(out, scan_.height, scan_.restartInterval > 0);
    if (!(scan_.restartInterval > 0 ? writeIntervals(jpeg) : writeSpliced(jpeg))) return std::nullopt;
    jpeg.tail.append("\xFF\xD9", 2);
    return jpeg;
}

}  // namespace vm
