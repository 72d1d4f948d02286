#pragma once

// What the files that call libjpeg share, and nothing else includes: the error manager, the
// output buffer, and the checks a file passes before libjpeg decodes it.
//
// libjpeg reports errors by calling error_exit, which must not return; the handler here
// longjmps back to the setjmp of the function that made the failing call. Every function that
// calls setjmp (the *Phase functions) therefore holds no object with a destructor, and no
// C++ object lives in the libjpeg frames the jump skips. The libjpeg structures and
// everything that must be released live in guards owned by the public functions, one frame
// further out, which the jump never crosses.

#include "picture/picture_limits.h"

#include <QByteArray>
#include <QString>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace vm::jpeg {

inline constexpr auto kMaxPixels = static_cast<unsigned long long>(kMaxPicturePixels);
// A multi-scan (progressive) picture keeps every DCT coefficient in memory until its last
// scan: two bytes per sample. This covers four full-resolution components at the largest
// accepted size and libjpeg's working tables; a picture that needs more fails
// (JERR_NO_BACKING_STORE) instead of taking it.
inline constexpr long kMaxLibjpegMemory = static_cast<long>(kMaxPixels * 4 * 2 + (64 << 20));

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    // The file ends right after its last scan, without its end-of-image marker.
    bool endMarkerMissing;
    // libjpeg has reached the end of such a file and supplied the marker.
    bool endReached;
};

void installErrorManager(ErrorManager& err);

// libjpeg's own words for its last error or warning, from its message table.
QString libjpegText(j_common_ptr cinfo);

// The errors of a valid JPEG that libjpeg does not read (12-bit samples, lossless or
// hierarchical coding, more than 65500 pixels a side ...), as opposed to a damaged one.
bool isUnsupportedKind(int code);

// Run inside a phase right after jpeg_read_header: refuses a picture larger than the program
// accepts and one whose markers show it cannot be decoded for what it is worth (see
// judgeJpegStructure), through libjpeg's error exit. refusal is then the program's own reason,
// when it has one; a file that only lacks its end-of-image marker is let through.
void refuseHostile(jpeg_decompress_struct& cinfo, ErrorManager& err, const QByteArray& bytes, const QString*& refusal);

// A growing malloc'd buffer. libjpeg's own memory destination (jpeg_mem_dest) hands its
// enlarged buffer back only when compression finishes, so an error after the buffer has grown
// would leak it; this one belongs to the caller's guard on every path and is freed there.
struct OutputBuffer {
    jpeg_destination_mgr pub;
    unsigned char* data;
    std::size_t capacity;
};

// Makes cinfo write into out.
void attachOutput(jpeg_compress_struct& cinfo, OutputBuffer& out);

// What out holds once compression has finished.
QByteArray writtenBytes(const OutputBuffer& out);

// A decompression and its error manager, destroyed on every path. libjpeg keeps pointers to
// cinfo and err: a decompression stays where it was made.
struct Decompression {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    // The reason when the program refuses the file itself, before libjpeg would decode it.
    const QString* refusal = nullptr;

    Decompression() {
        installErrorManager(err);
        cinfo.err = &err.pub;
    }
    Decompression(const Decompression&) = delete;
    Decompression(Decompression&&) = delete;
    Decompression& operator=(const Decompression&) = delete;
    Decompression& operator=(Decompression&&) = delete;
    ~Decompression() { jpeg_destroy_decompress(&cinfo); }
};

// Run inside a phase: starts d on the file held in bytes, reads its header within the memory
// the program allows, and refuses it as refuseHostile does.
void readHeader(Decompression& d, const QByteArray& bytes);

// A compression, its error manager and the bytes it writes, released on every path. libjpeg
// keeps pointers to cinfo, err and out, and out owns its bytes: a compression stays where it
// was made.
struct Compression {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    OutputBuffer out{};

    Compression() {
        installErrorManager(err);
        cinfo.err = &err.pub;
    }
    Compression(const Compression&) = delete;
    Compression(Compression&&) = delete;
    Compression& operator=(const Compression&) = delete;
    Compression& operator=(Compression&&) = delete;
    ~Compression() {
        jpeg_destroy_compress(&cinfo);
        std::free(out.data);
    }
};

}  // namespace vm::jpeg
