#include "picture/exif_data.h"
#include "tests/support/exif_builder.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

using test::IntegerType;

struct TypeCase {
    IntegerType type;
    const char* name;
    // Stored values that are no orientation, most of them holding one from 1 to 8 for a reader
    // that takes the wrong width, the wrong half or the wrong sign.
    QList<qint64> outOfRange;
};

const TypeCase kTypes[] = {
    {IntegerType::Byte, "BYTE", {9, 0xFF}},
    {IntegerType::SByte, "SBYTE", {9, -6}},
    {IntegerType::Short, "SHORT", {9, 0x0106, 0x0601, 0xFFFF}},
    {IntegerType::SShort, "SSHORT", {9, -6, 0x0106, 0x0601}},
    {IntegerType::Long, "LONG", {9, 0x00010006, 0x00060000, 0x06000000, 0xFFFFFFFF}},
    {IntegerType::SLong, "SLONG", {9, -6, -65530, 0x00060000, 0x06000000}},
};

QByteArray payload(IntegerType type, bool bigEndian, qint64 orientation) {
    test::ExifFields fields;
    fields.make = "Camera Maker";
    fields.dateTimeOriginal = "2019:07:14 18:30:01";
    fields.orientation = orientation;
    fields.orientationType = type;
    fields.bigEndian = bigEndian;
    return test::exifPayload(fields);
}

// Every integer type in both byte orders: each orientation from 1 to 8 is read as stored, and
// any other value counts as none; a copy for an unturned output keeps the value.
TEST(ExifOrientation, ReadFromEveryIntegerTypeInBothByteOrders) {
    for (const TypeCase& c : kTypes) {
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? " MM" : " II"));
            for (int orientation = 1; orientation <= 8; ++orientation) {
                SCOPED_TRACE(orientation);
                const QByteArray exif = payload(c.type, bigEndian, orientation);
                const ExifFacts facts = readExif(exif);
                EXPECT_EQ(facts.orientation, orientation);
                EXPECT_TRUE(facts.captureTime.has_value());
                EXPECT_EQ(readExif(exifForOutput(exif, false)).orientation, orientation);
            }
            for (const qint64 value : c.outOfRange) {
                SCOPED_TRACE(value);
                EXPECT_EQ(readExif(payload(c.type, bigEndian, value)).orientation, 1);
            }
        }
    }
}

}  // namespace
}  // namespace vm
