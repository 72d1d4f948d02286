#pragma once

#include "picture/baseline_scan.h"
#include "picture/huffman_decoding.h"
#include "picture/huffman_encoding.h"
#include "picture/jpeg_metadata.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSize>

#include <array>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace vm {

// A block of quantized coefficients in natural order, as libjpeg keeps blocks and tables.
using CoefficientBlock = std::array<qint16, 64>;

// Where an MCU's codes start in a scan's data, or in its restart interval's (see
// BitReader::position and BitReader::byteOffset), and the DC value of each component before it.
struct ScanPlace {
    qint64 position = 0;
    std::array<int, 4> dc{};
    qsizetype offset = 0;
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

// The coded data of a scan from a place to its end, its bits shifted to follow bits of its own
// and padded to a byte.
struct ShiftedData {
    QByteArrayView data;
    ScanPlace from;
    BitWriter::Pending before;
};

// A JPEG file in pieces written one after another: bytes of its own, and stretches of its
// source's data, views of the source's bytes valid while they are, as they stand or shifted.
// A file made mostly of its source's data is never put together whole: its pieces go to the
// disk as they are made.
class JpegPieces {
public:
    JpegPieces() = default;
    explicit JpegPieces(QByteArray whole) { own(std::move(whole)); }

    // Bytes of its own, to be appended to until the next piece.
    QByteArray& own(QByteArray bytes = {});
    void keep(QByteArrayView source);
    void shift(const ShiftedData& source);

    // Gives the file's bytes from byte `from` on to write piece by piece, until write returns
    // false; false then.
    bool writeTo(const std::function<bool(QByteArrayView)>& write, qsizetype from = 0) const;
    QByteArray joined() const;
    // Whether the file begins with the bytes of start, judged by their pieces alone: the same
    // bytes of its own, and views of the same bytes of the source, the last perhaps longer here.
    bool beginsWith(const JpegPieces& start) const;
    // The bytes the pieces hold themselves, beside the source's that they refer to.
    qsizetype ownBytes() const;

private:
    std::vector<std::variant<QByteArray, QByteArrayView, ShiftedData>> pieces_;
};

// Codes some MCUs of a baseline scan again and copies the rest of its data as it stands: the
// data before the first MCU coded again bit for bit, the data after the last one with its
// bits shifted to follow the new codes and, where the DC values at its start changed, its
// first MCU coded again too. In a file with restart intervals, the same is done in each
// interval that holds a changed MCU, and the others are copied byte for byte. A decoder thus
// reads every block outside the changed MCUs as in the source, for a fraction of the work of
// decoding the picture: the data is only parsed up to the MCUs coded again, and only the
// blocks coded again are decoded.
class ScanSplice {
public:
    explicit ScanSplice(const BaselineScan& scan);

    // Finds where each MCU of rows first to end - 1 starts (in a file with restart intervals,
    // of every interval they reach into), from where index, when given, says they start. False
    // where the data does not hold every code of them as a decoder reads it, or holds DC values
    // no 8-bit picture has. With endColumn, the rows are read only to be decoded by rowsFile up
    // to that MCU column: the data of each interval, or of the scan, is parsed no further than
    // its last MCU before it, and what was read cannot be written again.
    bool readRows(int first, int end, const ScanRowIndex* index = nullptr, std::optional<int> endColumn = {});
    // Where each MCU row starts, down to row last, parsing the scan that far; nothing for a scan
    // with restart intervals, which need none, or whose data does not hold the codes.
    std::optional<ScanRowIndex> indexRows(int last) const;
    // The blocks of an MCU of the rows read, in the order the MCU codes them: for each
    // component of the scan, its v rows of h blocks, for the caller to fill. The MCU is coded
    // again in the output.
    CoefficientBlock* changeMcu(int mcu);
    // A JPEG file of the rows read, of their MCU columns firstColumn to endColumn - 1, with the
    // source's tables and blocks; of whole rows, perhaps rows after them to the end of a restart
    // interval, which a decoder of the rows read leaves unread. Empty where the tables have no
    // code for a DC value that the first MCU of a row's columns needs.
    QByteArray rowsFile(int firstColumn, int endColumn) const;
    // The source with its changed MCUs coded again, after the JFIF marker and markers, keeping
    // a view of the source's data before the first of them; nothing where the source's tables
    // have no code for a value the new blocks need.
    std::optional<JpegPieces> write(const JfifFields& jfif, const QList<JpegMarker>& markers) const;
    // What write gives before the scan's data: the start of the file, the JFIF marker, markers,
    // tables and the scan's header; nothing where a marker is too long to be written.
    std::optional<QByteArray> header(const JfifFields& jfif, const QList<JpegMarker>& markers) const;
    // How many of the scan data's first bytes write keeps as they stand, whichever MCUs of the
    // rows read change from `mcu` on.
    qsizetype dataKeptBefore(int mcu) const;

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

    // The most blocks an MCU holds.
    static constexpr std::size_t kMaxMcuBlocks = 10;
    using McuBlocks = std::array<CoefficientBlock, kMaxMcuBlocks>;

    bool findIntervals();
    bool decodeMcu(BitReader& bits, DcValues& dc, CoefficientBlock* blocks) const;
    bool encodeMcu(BitWriter& out, DcValues& dc, const CoefficientBlock* blocks) const;
    // The data an MCU read is coded in: its restart interval's, or the whole scan's.
    QByteArrayView dataOf(int mcu) const;
    const ScanPlace& startOf(int mcu) const;
    // Where the codes after an MCU read start: the next MCU's, or the end of its interval's.
    const ScanPlace& endOf(int mcu) const;
    // Decodes an MCU read from where it starts, and says where the next one starts.
    bool decodeAt(int mcu, McuBlocks& blocks, ScanPlace& next) const;
    bool changed(int mcu) const { return changed_[static_cast<std::size_t>(mcu - mcuBegin_)] != 0; }
    // Codes MCUs from `from` on, each changed one again and the others as they stand, up to the
    // end of their restart interval: out holds what comes before `from`, whose DC values dc
    // gives. Without restart intervals, rest gets where the data after the MCUs read goes on as
    // it stands to its end, unless the MCUs coded reach the end.
    bool writeFrom(BitWriter& out, int from, DcValues dc, std::optional<ScanPlace>& rest) const;
    void writeTablesAndScan(QByteArray& out, QSize size, bool restarts) const;
    // The room what is written for so many bytes of the source's data takes, or little more.
    qsizetype tailRoom(qsizetype sourceBytes) const;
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
    bool writable_ = true;  // the rows read were read whole
    int mcuBegin_ = 0;      // the MCUs read
    int mcuEnd_ = 0;
    std::vector<char> changed_;
    // The blocks of the changed MCUs, in the order they were changed, and for each MCU read
    // where its blocks stand there, or -1.
    std::vector<CoefficientBlock> blocks_;
    std::vector<int> blocksAt_;
    // Where each MCU read starts and, without restart intervals, last, where the next one does.
    std::vector<ScanPlace> starts_;
    // With them, where each interval starts in the data: after the restart marker before it;
    // and where the codes of each interval read end.
    std::vector<qsizetype> intervals_;
    std::vector<ScanPlace> intervalEnds_;
};

}  // namespace vm
