#include "picture/jpeg_blocks.h"

#include "picture/baseline_scan.h"
#include "picture/jpeg_codec.h"
#include "picture/jpeg_session.h"
#include "picture/jpeg_splice.h"

#include "core/error.h"
#include "core/messages.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <numbers>
#include <vector>

#include <jerror.h>

namespace vm {

namespace {

// The largest quantized coefficient a Huffman-coded 8-bit picture holds: a DC difference of
// two of them still fits the eleven bits its code allows.
constexpr int kMaxCoefficient = 1023;

using Source = jpeg::Decompression;
using Output = jpeg::Compression;

enum class Kind { Writable, Arithmetic, OtherColours, Other };

// The part of the picture that is drawn on: whole MCUs, cut at the picture's right and bottom
// edges.
struct StampBand {
    int width = 0;  // the picture's
    int height = 0;
    int mcuWidth = 8;
    int mcuHeight = 8;
    int top = 0;
    int bottom = 0;  // no band when it equals top
    int left = 0;
    int right = 0;

    // Made of the whole MCUs that area reaches into; none where area is empty.
    void cover(QRect area) {
        area &= QRect(0, 0, width, height);
        if (area.isEmpty()) return;
        top = area.top() / mcuHeight * mcuHeight;
        bottom = std::min((area.bottom() + mcuHeight) / mcuHeight * mcuHeight, height);
        left = area.left() / mcuWidth * mcuWidth;
        right = std::min((area.right() + mcuWidth) / mcuWidth * mcuWidth, width);
    }
    bool isEmpty() const { return top >= bottom; }
    int firstMcuRow() const { return top / mcuHeight; }
    int firstMcuColumn() const { return left / mcuWidth; }
    int mcuColumns() const { return (right - left + mcuWidth - 1) / mcuWidth; }
    int mcuRows() const { return (bottom - top + mcuHeight - 1) / mcuHeight; }
    // The columns decoded for the band: an MCU more on either side, so that the band's own
    // columns never lie at the edge of what is decoded, where smoothing the colour would see
    // nothing beyond.
    int decodedLeft() const { return std::max(left - mcuWidth, 0); }
    int decodedRight() const { return std::min(right + mcuWidth, width); }
    // Where an MCU of the band, by its row in the band and its column, stands in a list of them.
    std::size_t mcuIndex(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(mcuColumns()) +
               static_cast<std::size_t>(column);
    }
};

[[noreturn]] void throwNotKept(Source& s) {
    if (s.refusal) throw Error(*s.refusal);
    const int code = s.err.pub.msg_code;
    if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE) throw Error(message::kOutOfMemory);
    const QString detail = jpeg::libjpegText(reinterpret_cast<j_common_ptr>(&s.cinfo));
    throw Error(message::withLibjpegDetail(message::kBlocksNotWritable, detail));
}

[[noreturn]] void throwNotWritten(Output& o) {
    if (o.err.pub.msg_code == JERR_OUT_OF_MEMORY) throw Error(message::kOutOfMemory);
    const QString detail = jpeg::libjpegText(reinterpret_cast<j_common_ptr>(&o.cinfo));
    throw Error(message::withLibjpegDetail(message::kBlocksNotWritable, detail));
}

// Reads the header and refuses what the decoder refuses; kind says whether the blocks can be
// written again.
bool openPhase(Source& s, const QByteArray& bytes, Kind& kind) {
    if (setjmp(s.err.jump)) return false;
    jpeg::readHeader(s, bytes);
    const jpeg_decompress_struct& c = s.cinfo;
    const bool colours = (c.jpeg_color_space == JCS_YCbCr && c.num_components == 3) ||
                         (c.jpeg_color_space == JCS_GRAYSCALE && c.num_components == 1);
    if (c.arith_code)
        kind = Kind::Arithmetic;
    else if (!colours)
        kind = Kind::OtherColours;
    else if (c.data_precision != 8)
        kind = Kind::Other;
    else
        kind = Kind::Writable;
    return true;
}

// Decodes the band's rows as the program's decoder does, the band's decoded columns alone, into
// rows of bytesPerLine bytes. False, too, where the decoder would not cut the columns there.
bool bandPhase(Source& s, const StampBand& band, unsigned char* rows, qsizetype bytesPerLine) {
    if (setjmp(s.err.jump)) return false;
    s.cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&s.cinfo);
    const auto left = static_cast<JDIMENSION>(band.decodedLeft());
    const auto width = static_cast<JDIMENSION>(band.decodedRight() - band.decodedLeft());
    if (width < s.cinfo.output_width) {
        JDIMENSION cropLeft = left, cropWidth = width;
        jpeg_crop_scanline(&s.cinfo, &cropLeft, &cropWidth);
        if (cropLeft != left || cropWidth != width) return false;
    }
    // The rows above the band are only read through, not turned into pixels.
    if (band.top > 0) jpeg_skip_scanlines(&s.cinfo, static_cast<JDIMENSION>(band.top));
    while (s.cinfo.output_scanline < static_cast<JDIMENSION>(band.bottom)) {
        const int y = static_cast<int>(s.cinfo.output_scanline);
        JSAMPROW row = rows + bytesPerLine * std::max(0, y - band.top);
        jpeg_read_scanlines(&s.cinfo, &row, 1);
    }
    return true;
}

// Starts a decoder on a file of some rows of a picture made from its blocks.
bool openRowsPhase(Source& s, const QByteArray& bytes) {
    if (setjmp(s.err.jump)) return false;
    jpeg::readHeader(s, bytes);
    return true;
}

bool readPhase(Source& s, const QByteArray& bytes, jvirt_barray_ptr*& coefficients) {
    if (setjmp(s.err.jump)) return false;
    jpeg::readHeader(s, bytes);
    coefficients = jpeg_read_coefficients(&s.cinfo);
    return true;
}

// The basis of the 8-point DCT as JPEG defines it, scaled so that the two-dimensional transform
// is the product of two of them: at[u][x] = C(u) / 2 * cos((2x + 1) u pi / 16), and the same
// transposed, so that each pass runs along rows of eight, which the compiler does at once.
struct DctBasis {
    float at[8][8];
    float transposed[8][8];
};
const DctBasis kBasis = [] {
    DctBasis basis{};
    for (int u = 0; u < 8; ++u) {
        const double scale = u == 0 ? std::sqrt(0.125) : 0.5;
        for (int x = 0; x < 8; ++x) {
            basis.at[u][x] = static_cast<float>(scale * std::cos((2 * x + 1) * u * std::numbers::pi / 16));
            basis.transposed[x][u] = basis.at[u][x];
        }
    }
    return basis;
}();

// How a component's value follows from a pixel's red, green and blue, as libjpeg's colour
// conversion gives it (JFIF YCbCr; a grey picture takes the luminance).
struct ComponentWeights {
    float red, green, blue, offset;
};
constexpr ComponentWeights kComponentWeights[3] = {
    {0.299f, 0.587f, 0.114f, 0.0f},
    {-0.168735892f, -0.331264108f, 0.5f, 128.0f},
    {0.5f, -0.418687589f, -0.081312411f, 128.0f},
};

float componentOf(QRgb pixel, const ComponentWeights& w) {
    return w.red * static_cast<float>(qRed(pixel)) + w.green * static_cast<float>(qGreen(pixel)) +
           w.blue * static_cast<float>(qBlue(pixel)) + w.offset;
}

// Where a component's samples come from in the drawn band: each sample is the mean of the
// factorX x factorY pixels it stands for; pixels past the picture's edges repeat its last ones,
// as an encoder pads a picture.
struct BandPixels {
    const unsigned char* bits;
    qsizetype bytesPerLine;
    const StampBand& band;

    QRgb at(int x, int y) const {
        x = std::clamp(x, band.left, band.right - 1);
        y = std::clamp(y, band.top, band.bottom - 1);
        return reinterpret_cast<const QRgb*>(bits + bytesPerLine * (y - band.top))[x - band.left];
    }
};

// The samples of a block, each the mean of the factorX x factorY pixels it stands for, less
// 128. Each pixel's value is summed in the same order wherever the block lies, so that a block
// comes out the same on the picture's edge as inside it.
template <typename Pixel>
void sampleBlock(const Pixel& pixel, const ComponentWeights& weights, int factorX, int factorY,
                 float (&samples)[8][8]) {
    const float share = 1.0f / static_cast<float>(factorX * factorY);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            float sum = 0;
            for (int dy = 0; dy < factorY; ++dy)
                for (int dx = 0; dx < factorX; ++dx)
                    sum += componentOf(pixel(x * factorX + dx, y * factorY + dy), weights);
            samples[y][x] = sum * share - 128.0f;
        }
    }
}

// The same with the factors known as the program is compiled, as they are for the sampling
// that cameras use, so that the compiler does a row of samples at once.
template <int FactorX, int FactorY, typename Pixel>
void sampleBlock(const Pixel& pixel, const ComponentWeights& weights, float (&samples)[8][8]) {
    sampleBlock(pixel, weights, FactorX, FactorY, samples);
}

// The block of component whose top-left sample is (sampleX, sampleY), transformed and quantized
// with quant.
void encodeBlock(const BandPixels& pixels, int component, int factorX, int factorY, int sampleX, int sampleY,
                 const quint16* steps, qint16* block) {
    const ComponentWeights& weights = kComponentWeights[component == 1 || component == 2 ? component : 0];
    float samples[8][8];
    const int left = sampleX * factorX, top = sampleY * factorY;
    const StampBand& band = pixels.band;
    if (left >= band.left && top >= band.top && left + 8 * factorX <= band.right && top + 8 * factorY <= band.bottom) {
        // Inside the band, most blocks read their pixels straight, without the edge's care.
        const unsigned char* first =
            pixels.bits + pixels.bytesPerLine * (top - band.top) + qsizetype{4} * (left - band.left);
        const auto pixel = [&](int x, int y) {
            return reinterpret_cast<const QRgb*>(first + pixels.bytesPerLine * y)[x];
        };
        if (factorX == 1 && factorY == 1)
            sampleBlock<1, 1>(pixel, weights, samples);
        else if (factorX == 2 && factorY == 2)
            sampleBlock<2, 2>(pixel, weights, samples);
        else
            sampleBlock(pixel, weights, factorX, factorY, samples);
    } else {
        sampleBlock([&](int x, int y) { return pixels.at(left + x, top + y); }, weights, factorX, factorY, samples);
    }
    // Each row transformed, rows[y][u], then each column, out[v][u]; each sum is taken in the
    // same order as term by term.
    float rows[8][8] = {};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int u = 0; u < 8; ++u) rows[y][u] += kBasis.transposed[x][u] * samples[y][x];
    float out[8][8] = {};
    for (int v = 0; v < 8; ++v)
        for (int y = 0; y < 8; ++y)
            for (int u = 0; u < 8; ++u) out[v][u] += kBasis.at[v][y] * rows[y][u];
    // Quantized, rounded half away from zero, with no branch, so that the compiler does several
    // coefficients at once: doubling a float is exact, and the whole part of twice a magnitude
    // is twice its whole part, and one more where its fraction is a half or more.
    const float* levels = &out[0][0];
    float divisors[64];
    for (int k = 0; k < 64; ++k) divisors[k] = static_cast<float>(std::max<quint16>(steps[k], 1));
    for (int k = 0; k < 64; ++k) {  // natural order, as libjpeg keeps blocks and tables
        const float level = levels[k] / divisors[k];
        const float magnitude = std::abs(level);
        const int rounded = std::min(static_cast<int>(2.0f * magnitude) - static_cast<int>(magnitude), kMaxCoefficient);
        const int negative = std::bit_cast<qint32>(level) >> 31;  // all ones for a negative level
        block[k] = static_cast<JCOEF>((rounded ^ negative) - negative);
    }
}

// Encodes again every block of the MCUs marked in changed from the drawn band.
bool replacePhase(Source& s, jvirt_barray_ptr* coefficients, const StampBand& band, const BandPixels& pixels,
                  const std::vector<char>& changed) {
    if (setjmp(s.err.jump)) return false;
    jpeg_decompress_struct& c = s.cinfo;
    const int firstMcuRow = band.firstMcuRow(), firstMcuColumn = band.firstMcuColumn();
    for (int ci = 0; ci < c.num_components; ++ci) {
        const jpeg_component_info& comp = c.comp_info[ci];
        // A component no scan holds has no table latched, and its number is as the frame says,
        // which may be any byte.
        const JQUANT_TBL* quant = comp.quant_table;
        if (!quant && comp.quant_tbl_no >= 0 && comp.quant_tbl_no < NUM_QUANT_TBLS)
            quant = c.quant_tbl_ptrs[comp.quant_tbl_no];
        if (!quant) ERREXIT1(&c, JERR_NO_QUANT_TABLE, comp.quant_tbl_no);
        const int h = comp.h_samp_factor, v = comp.v_samp_factor;
        const int factorX = c.max_h_samp_factor / h, factorY = c.max_v_samp_factor / v;
        // The blocks libjpeg keeps for the component: whole MCUs of it.
        const int columns = (static_cast<int>(comp.width_in_blocks) + h - 1) / h * h;
        const int rows = (static_cast<int>(comp.height_in_blocks) + v - 1) / v * v;
        for (int my = 0; my < band.mcuRows(); ++my) {
            for (int by = (firstMcuRow + my) * v; by < (firstMcuRow + my + 1) * v && by < rows; ++by) {
                JBLOCKARRAY blockRow = (*c.mem->access_virt_barray)(
                    reinterpret_cast<j_common_ptr>(&c), coefficients[ci], static_cast<JDIMENSION>(by), 1, TRUE);
                for (int mx = 0; mx < band.mcuColumns(); ++mx) {
                    if (!changed[band.mcuIndex(my, mx)]) continue;
                    for (int bx = (firstMcuColumn + mx) * h; bx < (firstMcuColumn + mx + 1) * h && bx < columns; ++bx)
                        encodeBlock(pixels, ci, factorX, factorY, bx * 8, by * 8, quant->quantval, blockRow[0][bx]);
                }
            }
        }
    }
    return true;
}

// Whether every coefficient lies in the range of an 8-bit picture, where the standard Huffman
// tables have a code for it. A damaged file may hold larger values, which libjpeg reads without
// a word and which those tables would write as a broken file.
bool rangePhase(Source& s, jvirt_barray_ptr* coefficients, bool& fits) {
    if (setjmp(s.err.jump)) return false;
    jpeg_decompress_struct& c = s.cinfo;
    fits = true;
    for (int ci = 0; ci < c.num_components && fits; ++ci) {
        const jpeg_component_info& comp = c.comp_info[ci];
        const int h = comp.h_samp_factor, v = comp.v_samp_factor;
        const int columns = (static_cast<int>(comp.width_in_blocks) + h - 1) / h * h;
        const int rows = (static_cast<int>(comp.height_in_blocks) + v - 1) / v * v;
        for (int by = 0; by < rows && fits; ++by) {
            const JBLOCKARRAY blockRow = (*c.mem->access_virt_barray)(
                reinterpret_cast<j_common_ptr>(&c), coefficients[ci], static_cast<JDIMENSION>(by), 1, FALSE);
            const JCOEF* coefficient = blockRow[0][0];
            // One unsigned comparison a value, which the compiler does many at a time.
            unsigned outside = 0;
            for (int i = 0; i < columns * DCTSIZE2; ++i)
                outside |= static_cast<unsigned>(coefficient[i] + kMaxCoefficient) > 2u * kMaxCoefficient;
            fits = outside == 0;
        }
    }
    return true;
}

bool writePhase(Output& o, Source& s, jvirt_barray_ptr* coefficients, const QList<JpegMarker>& markers) {
    if (setjmp(o.err.jump)) return false;
    jpeg_create_compress(&o.cinfo);
    jpeg::attachOutput(o.cinfo, o.out);
    jpeg_copy_critical_parameters(&s.cinfo, &o.cinfo);
    // A baseline picture takes the standard Huffman tables, which hold a code for every value a
    // block can have: making tables for the data would cost a second pass over every block,
    // almost a third of the time, for a file a few hundredths smaller.
    if (s.cinfo.progressive_mode) {
        jpeg_simple_progression(&o.cinfo);
        o.cinfo.optimize_coding = TRUE;
    }
    o.cinfo.restart_interval = s.cinfo.restart_interval;
    jpeg_write_coefficients(&o.cinfo, coefficients);
    for (const JpegMarker& m : markers) {
        jpeg_write_marker(&o.cinfo, m.code, reinterpret_cast<const JOCTET*>(m.payload.constData()),
                          static_cast<unsigned>(m.payload.size()));
    }
    jpeg_finish_compress(&o.cinfo);
    return true;
}

// Whether a progressive picture's scans gave every bit of every coefficient. One that lacks some
// is decoded with its blocks smoothed into each other, which a complete copy would not be.
bool everyBitRead(const jpeg_decompress_struct& c) {
    if (!c.progressive_mode || !c.coef_bits) return true;
    for (int ci = 0; ci < c.num_components; ++ci)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (c.coef_bits[ci][k] != 0) return false;
    return true;
}

// Which MCUs of the band the drawing changed, row by row.
std::vector<char> changedMcus(const StampBand& band, const QImage& before, const QImage& after) {
    std::vector<char> changed(band.mcuIndex(band.mcuRows(), 0), 0);
    const int width = before.width(), height = before.height();
    for (int y = 0; y < height; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if ((a[x] ^ b[x]) & 0x00FFFFFFu) changed[band.mcuIndex(y / band.mcuHeight, x / band.mcuWidth)] = 1;
        }
    }
    return changed;
}

// The band's pixels, taken from rows, a picture whose top-left corner stands at
// (band.decodedLeft(), rowsTop), and drawn on; changed gets which of its MCUs the drawing changed.
QImage drawOnBand(const QImage& rows, int rowsTop, const StampBand& band, const BandPainter& paint,
                  std::vector<char>& changed) {
    const QImage decoded(rows.constScanLine(band.top - rowsTop) + qsizetype{4} * (band.left - band.decodedLeft()),
                         band.right - band.left, band.bottom - band.top, rows.bytesPerLine(), QImage::Format_RGB32);
    QImage drawn = decoded.copy();
    if (drawn.isNull()) throw Error(message::kOutOfMemory);
    paint(drawn, QPoint(band.left, band.top));
    changed = changedMcus(band, decoded, drawn);
    return drawn;
}

JfifFields jfifOf(const jpeg_decompress_struct& c) {
    JfifFields jfif;
    if (!c.saw_JFIF_marker) return jfif;
    if (c.JFIF_major_version == 1 || c.JFIF_major_version == 2) {
        jfif.majorVersion = c.JFIF_major_version;
        jfif.minorVersion = c.JFIF_minor_version;
    }
    jfif.densityUnit = c.density_unit;
    jfif.xDensity = c.X_density;
    jfif.yDensity = c.Y_density;
    return jfif;
}

// What the rows that decodedRows reads are for.
enum class RowsRead { ToWriteAgain, ToDecodeOnly };

// The rows of band, an MCU row more on either side, read from splice and decoded as the whole
// picture decodes there, in the columns band decodes: a picture whose top-left corner stands at
// (band.decodedLeft(), its first row); nothing where they do not decode.
// read, when given, is called once the rows are read, before they decode.
std::optional<QImage> decodedRows(ScanSplice& splice, const BaselineScan& scan, const StampBand& band,
                                  const ScanRowIndex* index, RowsRead rowsRead = RowsRead::ToWriteAgain,
                                  const std::function<void()>& read = {}) {
    const int topRow = band.firstMcuRow(), bottomRow = topRow + band.mcuRows();
    // The rows read reach an MCU row past the band on each side, which the chroma of its edge
    // rows is smoothed with when decoded.
    const int firstRow = std::max(topRow - 1, 0), endRow = std::min(bottomRow + 1, scan.mcuRows);
    const int firstColumn = band.decodedLeft() / scan.mcuWidth;
    const int endColumn = (band.decodedRight() + scan.mcuWidth - 1) / scan.mcuWidth;
    if (!splice.readRows(firstRow, endRow, index,
                         rowsRead == RowsRead::ToDecodeOnly ? std::optional(endColumn) : std::nullopt))
        return std::nullopt;
    if (read) read();
    // Only the columns decoded are in the file, so that the decoder reads no others.
    const QByteArray rowsFile = splice.rowsFile(firstColumn, endColumn);
    if (rowsFile.isEmpty()) return std::nullopt;
    const int width = band.decodedRight() - band.decodedLeft();
    const int height = std::min(endRow * scan.mcuHeight, scan.height) - firstRow * scan.mcuHeight;
    const StampBand rowsBand{width, height, scan.mcuWidth, scan.mcuHeight, 0, height, 0, width};
    QImage rows(width, height, QImage::Format_RGB32);
    if (rows.isNull()) throw Error(message::kOutOfMemory);
    Source source;
    if (!openRowsPhase(source, rowsFile) || !bandPhase(source, rowsBand, rows.bits(), rows.bytesPerLine()))
        return std::nullopt;
    return rows;
}

// Keeps the blocks of a baseline picture without decoding or coding again the rest of it (see
// ScanSplice); nothing where that cannot be done, and the blocks must be kept the long way.
std::optional<JpegPieces> splicedBlocks(const BaselineScan& scan, const JfifFields& jfif, QRect area,
                                        const BandPainter& paint, const QList<JpegMarker>& markers,
                                        const ScanRowIndex* index, const std::function<void(JpegPieces start)>& start) {
    ScanSplice splice(scan);
    StampBand band{scan.width, scan.height, scan.mcuWidth, scan.mcuHeight};
    band.cover(area);
    if (band.isEmpty()) {
        if (!splice.readRows(0, 0)) return std::nullopt;
        return splice.write(jfif, markers);
    }
    const int topRow = band.firstMcuRow();
    QImage drawn;
    std::vector<char> changed;
    // The file's start stays as it is up to the band's first MCU, whatever the drawing changes.
    const auto started = [&] {
        std::optional<QByteArray> header = splice.header(jfif, markers);
        if (!header) return;
        JpegPieces pieces(*std::move(header));
        pieces.keep(scan.data.first(splice.dataKeptBefore(topRow * scan.mcuColumns + band.firstMcuColumn())));
        start(std::move(pieces));
    };
    {
        const std::optional<QImage> rows =
            decodedRows(splice, scan, band, index, RowsRead::ToWriteAgain, start ? started : std::function<void()>());
        if (!rows) return std::nullopt;
        drawn = drawOnBand(*rows, std::max(topRow - 1, 0) * scan.mcuHeight, band, paint, changed);
    }
    const BandPixels pixels{drawn.constBits(), drawn.bytesPerLine(), band};
    const int hMax = scan.mcuWidth / 8, vMax = scan.mcuHeight / 8;
    for (int my = 0; my < band.mcuRows(); ++my) {
        for (int mx = 0; mx < band.mcuColumns(); ++mx) {
            if (!changed[band.mcuIndex(my, mx)]) continue;
            const int column = band.firstMcuColumn() + mx;
            CoefficientBlock* block = splice.changeMcu((topRow + my) * scan.mcuColumns + column);
            for (const BaselineScan::Component& c : scan.components) {
                const quint16* steps = scan.quantization[static_cast<std::size_t>(c.quantTable)].data();
                for (int by = (topRow + my) * c.v; by < (topRow + my + 1) * c.v; ++by)
                    for (int bx = column * c.h; bx < (column + 1) * c.h; ++bx, ++block)
                        encodeBlock(pixels, c.frameIndex, hMax / c.h, vMax / c.v, bx * 8, by * 8, steps, block->data());
            }
        }
    }
    return splice.write(jfif, markers);
}

// Keeps the blocks of any picture that can be written: every block is read and written again.
QByteArray recodedBlocks(const QByteArray& fileBytes, QRect area, const BandPainter& paint,
                         const QList<JpegMarker>& markers) {
    StampBand band;
    QImage drawn;
    std::vector<char> changed;
    {
        // The band is decoded first and its decoder gone before the coefficients are read, so
        // that the two never take their memory at once.
        Source header;
        Kind kind = Kind::Other;
        if (!openPhase(header, fileBytes, kind)) throwNotKept(header);
        const jpeg_decompress_struct& c = header.cinfo;
        band.width = static_cast<int>(c.image_width);
        band.height = static_cast<int>(c.image_height);
        band.mcuWidth = 8 * c.max_h_samp_factor;
        band.mcuHeight = 8 * c.max_v_samp_factor;
        band.cover(area);
        if (!band.isEmpty()) {
            QImage rows(band.decodedRight() - band.decodedLeft(), band.bottom - band.top, QImage::Format_RGB32);
            if (rows.isNull()) throw Error(message::kOutOfMemory);
            if (!bandPhase(header, band, rows.bits(), rows.bytesPerLine())) throwNotKept(header);
            drawn = drawOnBand(rows, band.top, band, paint, changed);
        }
    }

    Source source;
    jvirt_barray_ptr* coefficients = nullptr;
    if (!readPhase(source, fileBytes, coefficients)) throwNotKept(source);
    if (!everyBitRead(source.cinfo)) throw Error(message::kBlocksNotWritable);
    if (!changed.empty()) {
        const BandPixels pixels{drawn.constBits(), drawn.bytesPerLine(), band};
        if (!replacePhase(source, coefficients, band, pixels, changed)) throwNotKept(source);
    }
    if (!source.cinfo.progressive_mode) {
        bool fits = false;
        if (!rangePhase(source, coefficients, fits)) throwNotKept(source);
        if (!fits) throw Error(message::kBlocksNotWritable);
    }
    Output output;
    if (!writePhase(output, source, coefficients, markers)) throwNotWritten(output);
    return jpeg::writtenBytes(output.out);
}

}  // namespace

JpegPieces restampJpegBlocks(const QByteArray& fileBytes, QRect area, const BandPainter& paint,
                             const QList<JpegMarker>& markers, const ScanRowIndex* rows,
                             const std::function<void(JpegPieces start)>& start) {
    bool progressive = true;
    JfifFields jfif;
    {
        Source header;
        Kind kind = Kind::Other;
        if (!openPhase(header, fileBytes, kind)) throwNotKept(header);
        switch (kind) {
            case Kind::Writable:
                break;
            case Kind::Arithmetic:
                throw Error(message::kBlocksArithmetic);
            case Kind::OtherColours:
                throw Error(message::kBlocksColourSpace);
            case Kind::Other:
                throw Error(message::kBlocksNotWritable);
        }
        progressive = header.cinfo.progressive_mode;
        jfif = jfifOf(header.cinfo);
    }
    // Most cameras write pictures that take the short way.
    if (!progressive) {
        if (const std::optional<BaselineScan> scan = readBaselineScan(fileBytes)) {
            if (std::optional<JpegPieces> spliced = splicedBlocks(*scan, jfif, area, paint, markers, rows, start))
                return *std::move(spliced);
        }
    }
    return JpegPieces(recodedBlocks(fileBytes, area, paint, markers));
}

std::optional<QImage> decodeJpegRows(const QByteArray& fileBytes, QRect area, const ScanRowIndex* rows) {
    const std::optional<BaselineScan> scan = readBaselineScan(fileBytes);
    if (!scan || (scan->restartInterval == 0 && !rows)) return std::nullopt;
    StampBand band{scan->width, scan->height, scan->mcuWidth, scan->mcuHeight};
    band.cover(area);
    if (band.isEmpty()) return QImage();
    ScanSplice splice(*scan);
    const std::optional<QImage> decoded = decodedRows(splice, *scan, band, rows, RowsRead::ToDecodeOnly);
    if (!decoded) return std::nullopt;
    const QRect part = area & QRect(0, 0, scan->width, scan->height);
    return decoded->copy(part.translated(-band.decodedLeft(), -std::max(band.firstMcuRow() - 1, 0) * scan->mcuHeight));
}

QImage decodeJpegPartByRows(const QByteArray& fileBytes, QRect area, const ScanRowIndex* rows) {
    std::optional<QImage> decoded = decodeJpegRows(fileBytes, area, rows);
    return decoded ? *std::move(decoded) : decodeJpegPart(fileBytes, area);
}

std::optional<ScanRowIndex> indexJpegRows(const QByteArray& fileBytes, double until) {
    const std::optional<BaselineScan> scan = readBaselineScan(fileBytes);
    if (!scan) return std::nullopt;
    return ScanSplice(*scan).indexRows(static_cast<int>(std::clamp(until, 0.0, 1.0) * scan->mcuRows));
}

bool rowIndexWorthFinding(const QByteArray& fileBytes) {
    // Without restart markers the data must be parsed from its start to reach any row.
    const std::optional<BaselineScan> scan = readBaselineHeader(fileBytes);
    return scan && scan->restartInterval == 0;
}

}  // namespace vm
