#include "core/messages.h"
#include "core/error.h"

#include <gtest/gtest.h>
#include <QSet>

#include <cerrno>
#include <iterator>
#include <new>
#include <stdexcept>

namespace vm {
namespace {

bool hasLatinLetter(const QString& text) {
    for (const QChar c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    }
    return false;
}

bool hasCyrillicLetter(const QString& text) {
    for (const QChar c : text) {
        if (c >= u'а' && c <= u'я') return true;
    }
    return false;
}

// Every errno value a file can fail with has a reason of its own, in Russian whatever the
// locale; any other value still says something in Russian, with its number.
TEST(SystemMessage, EveryFileErrorHasARussianReasonOfItsOwn) {
    const int fileErrors[] = {ENOENT,       ENOTDIR, EACCES, EPERM, EROFS,  ENOSPC, EDQUOT, EISDIR, EFBIG,
                              ENAMETOOLONG, EIO,     EEXIST, ELOOP, EMFILE, ENOMEM, EBUSY,  ENXIO,  ESTALE};
    QSet<QString> reasons;
    for (const int error : fileErrors) {
        SCOPED_TRACE(error);
        const QString reason = systemMessage(error);
        EXPECT_TRUE(hasCyrillicLetter(reason)) << reason.toStdString();
        EXPECT_FALSE(hasLatinLetter(reason)) << reason.toStdString();
        EXPECT_FALSE(reason.contains(QString::number(error))) << "a named reason needs no number";
        reasons << reason;
    }
    EXPECT_EQ(reasons.size(), static_cast<qsizetype>(std::size(fileErrors))) << "two errors share a reason";

    for (const int error : {EXDEV, ECHILD, 4095}) {
        SCOPED_TRACE(error);
        EXPECT_EQ(systemMessage(error), QStringLiteral("системная ошибка № %1").arg(error));
    }
    // The two a full or read-only disk give, word for word.
    EXPECT_EQ(systemMessage(ENOSPC), QStringLiteral("на диске нет места"));
    EXPECT_EQ(systemMessage(EROFS), QStringLiteral("диск доступен только для чтения"));
}

// What reaches the error box from outside the program's own errors is Russian too.
TEST(ErrorMessage, EveryFailureSpeaksRussian) {
    EXPECT_EQ(errorMessage(Error(QStringLiteral("Своё сообщение."))), QStringLiteral("Своё сообщение."));
    EXPECT_EQ(errorMessage(std::bad_alloc()), QStringLiteral("Не хватает памяти."));
    EXPECT_EQ(errorMessage(std::runtime_error("vector::reserve")),
              QStringLiteral("Непредвиденная ошибка: vector::reserve."));
}

// A message with a path wraps the path in quotation marks and ends as a sentence, so the error
// box adds nothing to it.
TEST(FileMessages, NameTheFileAndEndWithAFullStop) {
    const QString path = QStringLiteral("/home/user/Фото/a.jpg");
    const QString messages[] = {
        message::cannotOpenFile(path, systemMessage(ENOENT)),
        message::cannotCreateFile(path, systemMessage(ENOSPC)),
        message::cannotOpenPicture(QStringLiteral("JPEG"), path,
                                   message::withLibjpegDetail(message::kPictureDamaged, QStringLiteral("Bogus"))),
        message::cannotSavePicture(path, message::kOutOfMemory),
        message::cannotKeepFileTime(path, systemMessage(EPERM)),
        message::encodedWhole(path, message::kBlocksArithmetic),
        message::unknownPictureType(path, QStringLiteral("png")),
        message::unknownPictureType(path, QString()),
        message::cannotReadDate(path),
    };
    for (const QString& text : messages) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(u'"' + path + u'"'));
        EXPECT_TRUE(text.endsWith(u'.'));
        EXPECT_TRUE(text.front().isUpper());
    }
}

}  // namespace
}  // namespace vm
