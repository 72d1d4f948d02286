#include "picture/transpose.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vm {

namespace {

// Source rows are read a few cache lines each, far apart: the processor cannot guess the next
// ones in time, so they are asked for this many rows ahead.
constexpr int kRowsAhead = 16;

}  // namespace

void transposeInto(const QImage& source, QRect from, unsigned char* out, qsizetype bytesPerLine) {
    const int rows = from.height(), columns = from.width();
    const auto sourceRow = [&](int i) {
        return reinterpret_cast<const quint32*>(source.constScanLine(from.y() + i)) + from.x();
    };
    const auto outRow = [&](int j) { return reinterpret_cast<quint32*>(out + j * bytesPerLine); };
    int i = 0;
#if defined(__SSE2__)
    // Four pixels of four source rows at a time become four pixels of four output rows, so that
    // each source row is read and each output row written sixteen bytes at a time.
    for (; i + 4 <= rows; i += 4) {
        const quint32* r[4] = {sourceRow(i), sourceRow(i + 1), sourceRow(i + 2), sourceRow(i + 3)};
        if (i + kRowsAhead + 4 <= rows) {
            for (int k = 0; k < 4; ++k) {
                const auto* ahead = reinterpret_cast<const char*>(sourceRow(i + kRowsAhead + k));
                for (int byte = 0; byte < columns * 4; byte += 64) _mm_prefetch(ahead + byte, _MM_HINT_T0);
            }
        }
        int j = 0;
        for (; j + 4 <= columns; j += 4) {
            const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[0] + j));
            const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[1] + j));
            const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[2] + j));
            const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[3] + j));
            const __m128i lo01 = _mm_unpacklo_epi32(r0, r1), hi01 = _mm_unpackhi_epi32(r0, r1);
            const __m128i lo23 = _mm_unpacklo_epi32(r2, r3), hi23 = _mm_unpackhi_epi32(r2, r3);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(outRow(j) + i), _mm_unpacklo_epi64(lo01, lo23));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(outRow(j + 1) + i), _mm_unpackhi_epi64(lo01, lo23));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(outRow(j + 2) + i), _mm_unpacklo_epi64(hi01, hi23));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(outRow(j + 3) + i), _mm_unpackhi_epi64(hi01, hi23));
        }
        for (; j < columns; ++j)
            for (int k = 0; k < 4; ++k) outRow(j)[i + k] = r[k][j];
    }
#endif
    for (; i < rows; ++i) {
        const quint32* r = sourceRow(i);
        for (int j = 0; j < columns; ++j) outRow(j)[i] = r[j];
    }
}

}  // namespace vm
