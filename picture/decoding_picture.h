#pragma once

#include "picture/decoded_picture.h"
#include "picture/picture_loader.h"
#include "picture/picture_types.h"
#include "picture/upright_rows.h"

#include <QSize>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vm {

// Whether a picture of format, turned as orientation says, gives its upright rows top row first
// as they decode (see DecodingPicture).
bool uprightRowsStream(PictureFormat format, int orientation);

// A picture decoded on a thread of its own, whose upright rows can be read top row first while
// the rest are still being decoded: that way a picture is encoded while it decodes, in about
// the time of the longer of the two instead of both. A JPEG stored upright, or only mirrored,
// gives each band of rows as libjpeg writes it; a picture that is turned or flipped top to
// bottom, and a bitmap, whose rows are stored bottom up, give their first upright row only once
// the whole picture is decoded.
class DecodingPicture {
public:
    // Starts decoding file, turned as orientation says. pace, when given, runs on the decoding
    // thread after each band of rows (tests slow the decoder down with it).
    DecodingPicture(PictureFile file, int orientation, std::function<void()> pace = {});
    // A picture decoded before, whose rows are all there at once.
    explicit DecodingPicture(DecodedPicture decoded);
    // A decode still running is given up; its thread is waited for.
    ~DecodingPicture();

    DecodingPicture(const DecodingPicture&) = delete;
    DecodingPicture& operator=(const DecodingPicture&) = delete;

    // Each of these waits as long as it must, and throws the decode's error (vm::Error with
    // message::cannotOpenPicture naming the file) when it failed.

    // The upright picture's size.
    QSize size();
    // Upright row y, 4 bytes a pixel as in QImage::Format_RGB32; valid until the next call.
    const unsigned char* row(int y);
    // The whole picture.
    DecodedPicture finish();

private:
    class Progress;

    void decode(const PictureFile& file, int orientation);
    // Waits under lock until ready() holds or the decode has ended; throws its error.
    template <typename Ready>
    void waitFor(std::unique_lock<std::mutex>& lock, Ready ready);

    std::function<void()> pace_;
    bool streams_ = false;  // see uprightRowsStream
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_, written by the decoding thread.
    const unsigned char* bits_ = nullptr;  // the rows as they are written, once allocated
    qsizetype bytesPerLine_ = 0;
    QSize uprightSize_;
    bool streamed_ = false;  // upright rows come in stored order, so each is usable once written
    int rowsWritten_ = 0;
    bool done_ = false;
    std::optional<QString> error_;
    DecodedPicture result_;
    bool abandoned_ = false;  // set by the reader
    // The reader's own.
    int rowsKnown_ = 0;  // rows known to be written, so that most rows need no lock
    const unsigned char* rows_ = nullptr;
    qsizetype rowBytes_ = 0;
    std::optional<UprightRows> turned_;
    std::thread thread_;
};

}  // namespace vm
