/*
 * Sets up a white 200 by 100 picture on disk, a preview that has loaded it and a label with black
 * text at (50, 30), so that a test can export straight away. Results are judged from the written
 * file, by the box around its dark pixels or by a quantisation value that reveals the JPEG
 * quality.
 */
#pragma once

#include "stamp/export.h"
#include "stamp/preview.h"
#include "stamp/stamp_label.h"
#include "tests/support/file_fixture.h"
#include "tests/support/temp_pictures.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace vm {

// The first value of the first quantisation table in a JPEG file.
inline int firstQuantValue(const QByteArray& jpeg) {
    const qsizetype at = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
    // Two marker bytes, two of length and one for precision and table number come before the first
    // value.
    return at < 0 ? -1 : static_cast<unsigned char>(jpeg[at + 5]);
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        picture_ = dir_.filePath(QStringLiteral("plain.bmp"));
        test::writePicture(picture_, 200, 100, Qt::white);
        preview_.load(picture_);
        StampFont font = StampFont::standard();
        font.font.setPixelSize(30);
        font.color = Qt::black;
        label_.setFont(font);
        label_.setText(QStringLiteral("XX"));
        label_.setLabelLeft(50);
        label_.setLabelTop(30);
    }

    // Dark pixels of a written picture, as a bounding box.
    static QRect darkArea(const QImage& image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
        return box;
    }

    QTemporaryDir dir_;
    QString picture_;
    Preview preview_;
    StampLabel label_;
};

}  // namespace vm
