/*
 * Runs a table of names and extensions through outputName and compares each result with the
 * expected path. The rows pin where an extension begins: at the last dot after the last slash, so
 * a dot in a directory name does not count, and a file name without a dot gets the extension
 * appended.
 */
#include "picture/file_name.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

struct OutputNameCase {
    const char* name;
    const char* extension;
    const char* expected;
};

TEST(OutputNameTest, ReplacesOnlyTheExtensionOfTheFileName) {
    const OutputNameCase cases[] = {
        {"photo", ".jpg", "photo.jpg"},
        {"/a/photo.bmp", ".jpg", "/a/photo.jpg"},
        {"/a/photo.JPEG", ".bmp", "/a/photo.bmp"},
        {"/x/my.pics/photo", ".jpg", "/x/my.pics/photo.jpg"},
        {"/x/my.pics/photo.tar.gz", ".jpg", "/x/my.pics/photo.tar.jpg"},
        {"a.b.c", ".jpg", "a.b.jpg"},
        {"photo.", ".bmp", "photo.bmp"},
        // The rule takes a hidden file's whole name for an extension.
        {"/x/.hidden", ".jpg", "/x/.jpg"},
        {"./photo", ".jpg", "./photo.jpg"},
        {"../photo", ".jpg", "../photo.jpg"},
        {"dir.d/", ".jpg", "dir.d/.jpg"},
        {"", ".jpg", ".jpg"},
        {"/фото/снимок.jpeg", ".bmp", "/фото/снимок.bmp"},
    };
    for (const OutputNameCase& c : cases) {
        // The table holds UTF-8 bytes, so fromUtf8 is what keeps the Cyrillic row intact.
        EXPECT_EQ(outputName(QString::fromUtf8(c.name), QString::fromUtf8(c.extension)), QString::fromUtf8(c.expected))
            << c.name << " + " << c.extension;
    }
}

}  // namespace
}  // namespace vm
