#pragma once

#include "picture/baseline_scan.h"
#include "picture/huffman_decoding.h"
#include "picture/huffman_encoding.h"
#include "picture/jpeg_metadata.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <array>
#include <optional>
#include <vector>

namespace vm {

// A block of quantized coefficients in natural order, as libjpeg keeps blocks and tables.
using CoefficientBlock = std::array<qint16, 64>;

// Where an MCU's codes start in a scan's data without restart intervals (see
// BitReader::position) and the DC value of each component before it.
struct ScanPlace {
    qint64 position = 0;
    std::array<int, 4> dc{};
};

// Where each MCU row of a scan starts, from the first on: the parse a picture's blocks would
// otherwise need before its stamp's rows, done beforehand, perhaps on another core while the
// picture before it is stamped.
using ScanRowIndex = std::vector<ScanPlace>;

// The fields of the JFIF marker an output starts with.
struct JfifFields {
    int majorVersion = 1;
    int minorVersion = 1;
    int densityUnit = 0;
    int xDensity = 1;
    int yDensity = 1;
};

// A JPEG file in three pieces, written one after another: a header of its own, a stretch of
// its source's data kept as it stands (a view of the source's bytes, valid while they are), and
// the rest of its own. A file made mostly of its source's bytes is never put together whole.
struct JpegPieces {
    QByteArray head;
    QByteArrayView kept;
    QByteArray tail;

    std::array<QByteArrayView, 3> views() const { return {head, kept, tail}; }
    QByteArray joined() const {
        QByteArray whole;
        whole.reserve(head.size() + kept.size() + tail.size());
        return whole.append(head).append(kept).append(tail);
    }
};

// Codes some MCUs of a baseline scan again and copies the rest of its data as it stands: the
// data before the first MCU coded again bit for bit, the data after the last one with its
// bits shifted to follow the new codes and, where the DC values at its start changed, its
// first MCU coded again too. In a file with restart intervals, an interval that holds no
// changed MCU is copied byte for byte and the others are coded again whole. A decoder thus
// reads every block outside the changed MCUs as in the source, for a fraction of the work of
// decoding the picture: the data is only parsed up to the MCUs coded again.
class ScanSplice {
public:
    explicit ScanSplice(const BaselineScan& scan);

    // Reads the blocks of MCU rows first to end - 1 (in a file with restart intervals, of
    // every interval they reach into), from where index, when given, says they start. False
    // where the data does not hold every code of them as a decoder reads it, or holds DC values
    // no 8-bit picture has.
    bool readRows(int first, int end, const ScanRowIndex* index = nullptr);
    // Where each MCU row starts, down to row last, parsing the scan that far; nothing for a scan
    // with restart intervals, which need none, or whose data does not hold the codes.
    std::optional<ScanRowIndex> indexRows(int last) const;
    // The blocks of an MCU of the rows read, in the order the MCU codes them: for each
    // component of the scan, its v rows of h blocks. The MCU is coded again in the output.
    CoefficientBlock* changeMcu(int mcu);
    // A JPEG file of the rows read, with the source's tables and blocks, and perhaps rows after
    // them to the end of a restart interval, which a decoder of the rows read leaves unread;
    // empty where the tables have no code for a DC value that its first MCU needs.
    QByteArray rowsFile() const;
    // The source with its changed MCUs coded again, after the JFIF marker and markers, keeping
    // a view of the source's data before the first of them; nothing where the source's tables
    // have no code for a value the new blocks need.
    std::optional<JpegPieces> write(const JfifFields& jfif, const QList<JpegMarker>& markers) const;

private:
    using DcValues = std::array<int, 4>;

    // For each pattern of the next kSkipBits bits of an AC code and the bits of its value,
    // where both fit: their length, how far it takes the block (a run and its coefficient, 16
    // zeros, or the end of the block) and whether it places a coefficient; 0 where they do not
    // fit. Skipping a block then takes a lookup a coefficient.
    static constexpr int kSkipBits = 14;
    using SkipTable = std::array<quint16, 1 << kSkipBits>;
    static SkipTable skipTable(const HuffmanCodes& codes);
    bool skipAc(BitReader& bits, const SkipTable& skip, const HuffmanTable& table) const;

    bool findIntervals();
    bool decodeMcu(BitReader& bits, DcValues& dc, CoefficientBlock* blocks) const;
    bool encodeMcu(BitWriter& out, DcValues& dc, const CoefficientBlock* blocks) const;
    // The blocks of an MCU read.
    CoefficientBlock* blocksAt(int mcu);
    const CoefficientBlock* blocksOf(int mcu) const;
    void writeTablesAndScan(QByteArray& out, int height, bool restarts) const;
    // The room the data after the kept part takes, or little more.
    qsizetype tailRoom(qsizetype kept) const;
    bool writeIntervals(JpegPieces& out) const;
    bool writeSpliced(JpegPieces& out) const;

    const BaselineScan& scan_;
    bool usable_ = true;  // the scan's Huffman tables are ones a decoder takes
    std::array<HuffmanTable, 4> dcTables_;
    std::array<HuffmanTable, 4> acTables_;
    std::array<HuffmanCodes, 4> dcCodes_;
    std::array<HuffmanCodes, 4> acCodes_;
    std::array<SkipTable, 4> acSkips_{};
    // Of each block of an MCU, its component in the scan.
    std::vector<int> blockComponents_;

    int firstRow_ = 0;
    int endRow_ = 0;
    int mcuBegin_ = 0;  // the MCUs read
    int mcuEnd_ = 0;
    std::vector<CoefficientBlock> blocks_;
    std::vector<char> changed_;
    // Without restart intervals, where each MCU read starts and, last, where the next one does.
    std::vector<ScanPlace> starts_;
    // With them, where each interval starts in the data: after the restart marker before it.
    std::vector<qsizetype> intervals_;
};

}  // namespace vm
