#include "picture/picture_types.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

// What each place that looks at a name makes of it: the loader (a type), the add commands and
// a drop (addable), a folder (folder picture).
TEST(PictureTypes, EveryPlaceReadsANameFromTheSameTable) {
    struct Case {
        const char* path;
        bool known;
        PictureFormat format;
        bool addable;
        bool inFolder;
    };
    const Case cases[] = {
        {"/p/a.jpg", true, PictureFormat::Jpeg, true, true},
        {"/p/B.JPG", true, PictureFormat::Jpeg, true, true},
        {"/p/c.Jpeg", true, PictureFormat::Jpeg, true, false},
        {"/p/d.BMP", true, PictureFormat::Bmp, true, false},
        {"/p/e.ico", true, PictureFormat::Ico, false, false},
        {"/p/f.png", false, PictureFormat::Jpeg, false, false},
        {"/p/jpg", false, PictureFormat::Jpeg, false, false},
        {"/p.jpg/g", false, PictureFormat::Jpeg, false, false},
        {"/p/h.jpg.txt", false, PictureFormat::Jpeg, false, false},
        {"/p/i.jpgx", false, PictureFormat::Jpeg, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromLatin1(c.path);
        const PictureType* type = pictureTypeOf(path);
        ASSERT_EQ(type != nullptr, c.known);
        if (type) {
            EXPECT_EQ(type->format, c.format);
        }
        EXPECT_EQ(isAddablePicture(path), c.addable);
        EXPECT_EQ(isFolderPicture(path), c.inFolder);
    }
}

}  // namespace
}  // namespace vm
