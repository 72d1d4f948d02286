#include "stamp/preview.h"
#include "picture/jpeg_codec.h"
#include "tests/picture/codec_test_pictures.h"
#include "tests/support/file_fixture.h"

#include <QTemporaryDir>

namespace vm::test {
namespace {

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QObject::connect(&preview_, &Preview::changed, [this] { ++changes_; });
    }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        writeBytes(path, bytes);
        return path;
    }

    QRect held() const { return QRect(preview_.partOrigin(), preview_.picture().size()); }

    // The pixels held are the whole picture's there.
    void expectHeldAsDecodedWhole(const QImage& whole) const {
        EXPECT_EQ(preview_.picture().pixels(), whole.copy(held()));
    }

    QTemporaryDir dir_;
    Preview preview_;
    int changes_ = 0;
};

// While a JPEG's blocks are kept, a picture that decodes in parts is held only around the part
// in view, decoded again as the view leaves what is held, with the pixels the whole decode
// gives there. A view that stays within what is held decodes nothing.
TEST_F(PreviewTest, AJpegWhoseBlocksAreKeptIsHeldAroundTheView) {
    const QByteArray jpeg = encodeJpeg(rowsOf(gradientPicture(1500, 1100)), 90);
    const QImage whole = decodeJpeg(jpeg);
    const QString path = write(QStringLiteral("big.jpg"), jpeg);
    SessionState session;
    session.lossless = true;

    preview_.setVisibleArea(QRect(600, 500, 300, 200));
    preview_.load(path, session);
    EXPECT_EQ(preview_.size(), QSize(1500, 1100));
    EXPECT_TRUE(preview_.holdsPartOnly());
    EXPECT_TRUE(held().contains(QRect(600, 500, 300, 200)));
    EXPECT_LT(held().width() * held().height(), 1500 * 1100 / 2);
    expectHeldAsDecodedWhole(whole);

    const int loaded = changes_;
    preview_.setVisibleArea(QRect(620, 530, 300, 200));
    EXPECT_EQ(changes_, loaded);
    for (const QRect view : {QRect(1200, 900, 300, 200), QRect(0, 0, 300, 200), QRect(1400, 0, 300, 1100)}) {
        SCOPED_TRACE(view.x());
        preview_.setVisibleArea(view);
        EXPECT_TRUE(held().contains(view & QRect(0, 0, 1500, 1100)));
        expectHeldAsDecodedWhole(whole);
    }
    EXPECT_GT(changes_, loaded);

    // A run keeps only what is in view, and nothing follows the view any more.
    preview_.keepVisiblePartOnly();
    EXPECT_EQ(held(), QRect(1400, 0, 100, 1100));
    preview_.setVisibleArea(QRect(0, 0, 300, 200));
    EXPECT_EQ(held(), QRect(1400, 0, 100, 1100));
}

// Without the option, or for a picture that cannot decode a part without the whole of it, the
// whole picture is held.
TEST_F(PreviewTest, OtherPicturesAreHeldWhole) {
    const QImage picture = gradientPicture(700, 500);
    const QByteArray baseline = encodeJpeg(rowsOf(picture), 90);
    const QByteArray progressive = runTool(QStringLiteral("jpegtran"), {QStringLiteral("-progressive")}, baseline);
    SessionState kept;
    kept.lossless = true;
    const struct {
        const char* name;
        QByteArray bytes;
        SessionState session;
    } cases[] = {
        {"option off", baseline, SessionState{}},
        {"progressive", progressive, kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        preview_.setVisibleArea(QRect(10, 10, 50, 40));
        preview_.load(write(QStringLiteral("picture.jpg"), c.bytes), c.session);
        EXPECT_FALSE(preview_.holdsPartOnly());
        EXPECT_EQ(preview_.picture().pixels(), decodeJpeg(c.bytes));
    }
}

}  // namespace
}  // namespace vm::test
