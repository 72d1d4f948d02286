#include "picture/jpeg_session.h"

#include "picture/jpeg_structure.h"

#include "core/messages.h"

#include <cstdlib>

#include <jerror.h>

namespace vm::jpeg {

namespace {

constexpr std::size_t kFirstOutputBlock = std::size_t{64} * 1024;

[[noreturn]] void jumpOut(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings are not errors: many cameras leave stray bytes between markers that libjpeg
// skips with a warning. Data that ends early is the exception, whether the file ends
// (JWRN_JPEG_EOF) or a scan does before the picture is complete (JWRN_HIT_MARKER): libjpeg
// would fill the rest with grey and report success, so a truncated file would pass for a good
// one, and a few hundred bytes whose header claims a huge picture would take seconds and a
// gigabyte to decode. A file that lacks only its end-of-image marker may end: libjpeg puts the
// marker there, and a scan that needs more data still raises JWRN_HIT_MARKER, reported as the
// file's end it is.
void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    ErrorManager& err = *reinterpret_cast<ErrorManager*>(cinfo->err);
    const int code = err.pub.msg_code;
    if (code == JWRN_JPEG_EOF && err.endMarkerMissing) {
        err.endReached = true;
        return;
    }
    if (code == JWRN_HIT_MARKER && err.endReached) err.pub.msg_code = JWRN_JPEG_EOF;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) jumpOut(cinfo);
}

// The libjpeg code a refusal found in the file's structure is reported with: the one libjpeg
// gives where it notices the same itself, 0 for none.
int refusalCode(JpegStructure structure) {
    switch (structure) {
        case JpegStructure::Truncated:
            return JWRN_JPEG_EOF;
        case JpegStructure::EndsBeforeComplete:
            return JWRN_HIT_MARKER;
        case JpegStructure::TooMuchWork:
            return JERR_IMAGE_TOO_BIG;
        case JpegStructure::Plausible:
        case JpegStructure::EndMarkerMissing:
            break;
    }
    return 0;
}

OutputBuffer& outputOf(j_compress_ptr cinfo) {
    return *reinterpret_cast<OutputBuffer*>(cinfo->dest);
}

void initOutput(j_compress_ptr cinfo) {
    OutputBuffer& out = outputOf(cinfo);
    if (!out.data) {
        out.data = static_cast<unsigned char*>(std::malloc(kFirstOutputBlock));
        if (!out.data) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
        out.capacity = kFirstOutputBlock;
    }
    out.pub.next_output_byte = out.data;
    out.pub.free_in_buffer = out.capacity;
}

// Called when the buffer is full: everything written so far is kept and the rest of a buffer
// twice the size is offered.
boolean growOutput(j_compress_ptr cinfo) {
    OutputBuffer& out = outputOf(cinfo);
    const std::size_t grown = out.capacity * 2;
    auto* data = static_cast<unsigned char*>(std::realloc(out.data, grown));
    if (!data) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    out.data = data;
    out.pub.next_output_byte = data + out.capacity;
    out.pub.free_in_buffer = grown - out.capacity;
    out.capacity = grown;
    return TRUE;
}

void termOutput(j_compress_ptr) {}

}  // namespace

void installErrorManager(ErrorManager& err) {
    jpeg_std_error(&err.pub);
    err.endMarkerMissing = false;
    err.endReached = false;
    err.pub.error_exit = jumpOut;
    err.pub.emit_message = onMessage;
}

QString libjpegText(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    return QString::fromLatin1(text);
}

bool isUnsupportedKind(int code) {
    switch (code) {
        case JERR_ARITH_NOTIMPL:
        case JERR_BAD_PRECISION:
        case JERR_CCIR601_NOTIMPL:
        case JERR_COMPONENT_COUNT:
        case JERR_CONVERSION_NOTIMPL:
        case JERR_EMPTY_IMAGE:
        case JERR_FRACT_SAMPLE_NOTIMPL:
        case JERR_IMAGE_TOO_BIG:
        case JERR_NOTIMPL:
        case JERR_NOT_COMPILED:
        case JERR_SOF_UNSUPPORTED:
        case JERR_WIDTH_OVERFLOW:
            return true;
        default:
            return false;
    }
}

void refuseHostile(jpeg_decompress_struct& cinfo, ErrorManager& err, const QByteArray& bytes, const QString*& refusal) {
    if (static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
        refusal = &message::kPictureTooLarge;
        ERREXIT1(&cinfo, JERR_IMAGE_TOO_BIG, JPEG_MAX_DIMENSION);
    }
    // Checked before anything the size of the picture is allocated: a file whose data cannot
    // make the picture it claims is refused in the time it takes to walk its markers.
    const JpegStructure structure = judgeJpegStructure(bytes);
    if (structure == JpegStructure::TooMuchWork) refusal = &message::kPictureTooMuchWork;
    if (const int code = refusalCode(structure)) ERREXIT(&cinfo, code);
    err.endMarkerMissing = structure == JpegStructure::EndMarkerMissing;
}

void attachOutput(jpeg_compress_struct& cinfo, OutputBuffer& out) {
    out.pub.init_destination = initOutput;
    out.pub.empty_output_buffer = growOutput;
    out.pub.term_destination = termOutput;
    cinfo.dest = &out.pub;
}

QByteArray writtenBytes(const OutputBuffer& out) {
    const std::size_t size = out.capacity - out.pub.free_in_buffer;
    return QByteArray(reinterpret_cast<const char*>(out.data), static_cast<qsizetype>(size));
}

void readHeader(Decompression& d, const QByteArray& bytes) {
    jpeg_create_decompress(&d.cinfo);
    d.cinfo.mem->max_memory_to_use = kMaxLibjpegMemory;
    jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.cinfo, TRUE);
    refuseHostile(d.cinfo, d.err, bytes, d.refusal);
}

}  // namespace vm::jpeg
