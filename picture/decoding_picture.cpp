/*
 * Hands a picture from a decoding thread to a reader through fields guarded by one mutex and
 * announced by one condition variable. Progress posts the pixel buffer and the count of rows
 * written; decode() posts the result or the error and sets done_, which ends every wait. The
 * reader's calls block in waitFor(), and row() keeps unguarded copies of what it learned, so it
 * belongs to one reading thread.
 */
#include "picture/decoding_picture.h"

#include "core/error.h"
#include "core/messages.h"
#include "picture/orientation.h"

namespace vm {

bool uprightRowsStream(PictureFormat format, int orientation) {
    const OrientationSteps steps = orientationSteps(orientation);
    // Mirroring left to right does not matter here, as it leaves each row complete and in its
    // place.
    return format == PictureFormat::Jpeg && !steps.reverseRows && !steps.swapAxes;
}

// Publishes the decoder's progress to the reader.
class DecodingPicture::Progress : public DecodeObserver {
public:
    Progress(DecodingPicture& owner, bool streamed) : owner_(owner), streamed_(streamed) {}

    void pictureAllocated(const QImage& picture, bool axesSwapped) override {
        const std::lock_guard lock(owner_.mutex_);
        owner_.bits_ = picture.constBits();
        owner_.bytesPerLine_ = picture.bytesPerLine();
        owner_.uprightSize_ = axesSwapped ? picture.size().transposed() : picture.size();
        owner_.streamed_ = streamed_;
        owner_.changed_.notify_all();
    }

    bool storedRowsWritten(int count) override {
        // Run before the lock is taken, so that a slow pace does not hold up the reader.
        if (owner_.pace_) owner_.pace_();
        const std::lock_guard lock(owner_.mutex_);
        owner_.rowsWritten_ = count;
        owner_.changed_.notify_all();
        return !owner_.abandoned_;
    }

private:
    DecodingPicture& owner_;
    bool streamed_;
};

DecodingPicture::DecodingPicture(PictureFile file, int orientation, std::function<void()> pace)
    : pace_(std::move(pace)) {
    streams_ = uprightRowsStream(file.type->format, orientation);
    // Started last, when the fields the thread uses are set; streams_ is read from file before
    // file is moved away.
    thread_ = std::thread([this, file = std::move(file), orientation] { decode(file, orientation); });
}

DecodingPicture::DecodingPicture(DecodedPicture decoded)
    : streams_(true),
      bits_(decoded.pixels().constBits()),
      bytesPerLine_(decoded.pixels().bytesPerLine()),
      uprightSize_(decoded.size()),
      done_(true),
      result_(std::move(decoded)) {}

DecodingPicture::~DecodingPicture() {
    if (!thread_.joinable()) return;
    {
        // The lock is released before the join: the decoding thread needs it to finish, and would
        // otherwise wait forever.
        const std::lock_guard lock(mutex_);
        abandoned_ = true;
    }
    thread_.join();
}

void DecodingPicture::decode(const PictureFile& file, int orientation) {
    Progress progress(*this, streams_);
    DecodedPicture picture;
    std::optional<QString> error;
    try {
        picture = decodePictureFile(file, orientation, &progress);
    } catch (const std::exception& e) {
        error = errorMessage(e);
    }
    const std::lock_guard lock(mutex_);
    result_ = std::move(picture);
    error_ = std::move(error);
    if (!error_) uprightSize_ = result_.size();
    done_ = true;
    changed_.notify_all();
}

template <typename Ready>
void DecodingPicture::waitFor(std::unique_lock<std::mutex>& lock, Ready ready) {
    changed_.wait(lock, [&] { return done_ || ready(); });
    if (error_) throw Error(*error_);
}

QSize DecodingPicture::size() {
    std::unique_lock lock(mutex_);
    waitFor(lock, [this] { return bits_ != nullptr; });
    return uprightSize_;
}

const unsigned char* DecodingPicture::row(int y) {
    if (y >= rowsKnown_) {
        std::unique_lock lock(mutex_);
        // With 16 rows written, a call for row 20 waits; once 32 are written, rows 20 to 31 need
        // no further lock.
        waitFor(lock, [&] { return streamed_ && rowsWritten_ > y; });
        if (done_) {
            rowsKnown_ = uprightSize_.height();
            if (result_.axesSwapped()) turned_.emplace(result_);
            rows_ = result_.pixels().constBits();
            rowBytes_ = result_.pixels().bytesPerLine();
        } else {
            rowsKnown_ = rowsWritten_;
            rows_ = bits_;
            rowBytes_ = bytesPerLine_;
        }
    }
    if (turned_) return turned_->row(y);
    return rows_ + rowBytes_ * y;
}

DecodedPicture DecodingPicture::finish() {
    std::unique_lock lock(mutex_);
    // Never ready by itself, so the wait lasts until done_.
    waitFor(lock, [] { return false; });
    return result_;
}

}  // namespace vm
