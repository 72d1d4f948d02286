#pragma once

#include "stamp/stamp_recipe.h"
#include "tests/support/temp_pictures.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace vm {

// A white picture of 200 x 100 pixels and a recipe that stamps it in black, 30 pixels high.
class StampPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        picture_ = dir_.filePath(QStringLiteral("plain.bmp"));
        test::writePicture(picture_, 200, 100, Qt::white);
        recipe_.font.font.setPixelSize(30);
        recipe_.font.color = Qt::black;
        recipe_.inscription = QStringLiteral("XX");
        recipe_.place = {50, 30, std::nullopt};
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QString picture_;
    StampRecipe recipe_;
};

}  // namespace vm
