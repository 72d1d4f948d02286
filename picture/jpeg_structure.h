#pragma once

#include <QByteArrayView>

namespace vm {

// What the marker structure of a JPEG file says about the work of decoding it, found without
// decoding: a walk over the segments and a count of each scan's entropy-coded bytes, fast
// enough to run before every decode. A file without its end-of-image marker is walked further,
// over the Huffman codes of its scans, whose data must hold them all.
enum class JpegStructure {
    // Nothing found against it; libjpeg judges the rest.
    Plausible,
    // The file ends before its end-of-image marker: inside a segment, or inside a scan whose
    // blocks need data past the end. An arithmetic-coded file without the marker counts as cut
    // wherever it ends, since its decoder reads zeros past the data without a word.
    Truncated,
    // The file ends right after its last scan's data, without its end-of-image marker, which
    // libjpeg supplies; the data of its scans holds every code their blocks take.
    EndMarkerMissing,
    // A scan's data cannot cover the blocks it claims, or a component never gets its first DC
    // scan, so most of the picture would be made up.
    EndsBeforeComplete,
    // Decoding would take far more work than the picture is worth: more passes over the blocks
    // than any encoder makes, or an arithmetic-coded picture far larger than its data.
    TooMuchWork,
};

// libjpeg raises nothing for the last two: an arithmetic-coded scan that runs into a marker
// reads zeros, and a multi-scan picture that ends cleanly shows what its scans gave, grey where
// they gave nothing. A file of a hundred bytes could so claim the largest picture accepted and
// take seconds and gigabytes to decode.
JpegStructure judgeJpegStructure(QByteArrayView bytes);

}  // namespace vm
