#include "picture/picture_types.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

// What each place that looks at a name makes of it: the loader (a type), the add commands and
// a drop (addable), a folder (folder picture).
TEST(PictureTypes, EveryPlaceReadsANameFromTheSameTable) {
    struct Case {
        const char* path;
        PictureFormat format;  // when known
        bool known;
        bool addable;
        bool inFolder;
    };
    const Case cases[] = {
        {"/p/a.jpg", PictureFormat::Jpeg, true, true, true},
        {"/p/B.JPG", PictureFormat::Jpeg, true, true, true},
        {"/p/c.Jpeg", PictureFormat::Jpeg, true, true, false},
        {"/p/d.BMP", PictureFormat::Bmp, true, true, false},
        {"/p/e.ico", PictureFormat::Ico, true, false, false},
        {"/p/f.png", PictureFormat::Jpeg, false, false, false},
        {"/p/jpg", PictureFormat::Jpeg, false, false, false},
        {"/p.jpg/g", PictureFormat::Jpeg, false, false, false},
        {"/p/h.jpg.txt", PictureFormat::Jpeg, false, false, false},
        {"/p/i.jpgx", PictureFormat::Jpeg, false, false, false},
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
