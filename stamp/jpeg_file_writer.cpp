/*
 * Writes a JPEG on a background task fed by two promises: first the opening pieces, then the whole
 * file. The task waits for each in turn, so start, where used, comes before finish, and finish
 * before written. A whole that does not continue the opening pieces is written again from its
 * first byte.
 */
#include "stamp/jpeg_file_writer.h"

#include <exception>

namespace vm {

namespace {

// Ends a writing whose file will not be finished.
struct Abandoned : std::exception {};

}  // namespace

JpegFileWriter::JpegFileWriter(QString output)
    : output_(std::move(output)), startGiven_(start_.get_future()), wholeGiven_(whole_.get_future()) {
    written_ = std::async(std::launch::async, [this] { return write(); });
}

JpegFileWriter::~JpegFileWriter() {
    // The task uses this object's members, so it must end first; a promise left unset would block
    // it, and the wait below, for ever.
    if (!finished_) {
        if (!started_) start_.set_exception(std::make_exception_ptr(Abandoned()));
        whole_.set_exception(std::make_exception_ptr(Abandoned()));
    }
    if (written_.valid()) written_.wait();
}

void JpegFileWriter::start(JpegPieces pieces) {
    started_ = true;
    start_.set_value(std::move(pieces));
}

void JpegFileWriter::finish(const JpegPieces& whole) {
    if (!started_) start(JpegPieces());
    finished_ = true;
    whole_.set_value(&whole);
}

PreparedFile JpegFileWriter::written() {
    return written_.get();
}

PreparedFile JpegFileWriter::write() {
    const JpegPieces start = startGiven_.get();
    const JpegPieces* whole = nullptr;
    try {
        return prepareFile(output_, [&](const auto& write) {
            qsizetype written = 0;
            const bool startWritten = start.writeTo([&](QByteArrayView piece) {
                written += piece.size();
                return write(piece);
            });
            if (!startWritten) return;  // the file fails as it is
            whole = wholeGiven_.get();
            if (!whole->beginsWith(start)) throw Abandoned();
            // Resumes after the opening pieces: with 3000 bytes written, the first 3000 of the
            // whole are skipped.
            whole->writeTo(write, written);
        });
    } catch (const Abandoned&) {
        // The file turned out otherwise than it began, or was not finished at all.
        if (!whole) throw;
    }
    return prepareFile(output_, [whole](const auto& write) { whole->writeTo(write); });
}

}  // namespace vm
