#pragma once

#include "core/atomic_file.h"
#include "picture/jpeg_splice.h"

#include <QString>

#include <future>

namespace vm {

// Writes a JPEG file made of pieces to a temporary file beside its output, on a thread of its
// own, as the pieces come: its first bytes as soon as they are known, most of the file where
// the stamp stands low, then the rest. The disk is written to while the rest is made, and the
// first bytes are on their way to it by the time the file is flushed.
class JpegFileWriter {
public:
    explicit JpegFileWriter(QString output);
    JpegFileWriter(const JpegFileWriter&) = delete;
    JpegFileWriter& operator=(const JpegFileWriter&) = delete;
    // A file never finished is not left behind.
    ~JpegFileWriter();

    // The pieces the file begins with: its first bytes, views valid until written() returns.
    // At most once, before finish.
    void start(JpegPieces pieces);
    // The whole file, which must stay until written() returns. Where it does not begin with the
    // pieces given to start, as when it was coded again whole after all, it is written anew.
    void finish(const JpegPieces& whole);
    // Waits until the whole file is written and flushed; throws vm::Error as prepareFile does.
    PreparedFile written();

private:
    PreparedFile write();

    QString output_;
    std::promise<JpegPieces> start_;
    std::promise<const JpegPieces*> whole_;
    std::future<JpegPieces> startGiven_;
    std::future<const JpegPieces*> wholeGiven_;
    bool started_ = false;
    bool finished_ = false;
    std::future<PreparedFile> written_;
};

}  // namespace vm
