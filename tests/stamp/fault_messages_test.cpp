/*
 * Provokes failures in opening pictures and saving stamped ones, and compares each whole message
 * with the expected text. Damaged, cut, oversized and unreachable files are prepared first, then
 * run as a table of cases. Conditions that need other rights or a separate disk are set up in a
 * child process, which hands its message back as text. For saves over an earlier file, anything
 * wrong with the files on disk is appended to the message, so that one comparison covers both.
 */
#include "core/error.h"
#include "picture/picture_loader.h"
#include "stamp/stamp_picture.h"
#include "tests/stamp/stamp_picture_fixture.h"
#include "tests/support/error_of.h"
#include "tests/support/file_fixture.h"
#include "tests/support/hostile_jpegs.h"
#include "tests/support/own_disk.h"

#include <QDir>
#include <QtEndian>

#include <functional>

namespace vm {
namespace {

using test::errorOf;

// What the user is told when a picture cannot be opened or a stamped one cannot be saved:
// every message names the file and says why, in Russian.
class FaultMessages : public StampPictureTest {
protected:
    // Returns the full path because a case needs it twice: to open the file and to fill in the
    // expected message.
    QString put(const QString& name, const QByteArray& bytes) const {
        QString path = dir_.filePath(name);
        test::writeBytes(path, bytes);
        return path;
    }

    // Saving out over an earlier file: the message, with a note of whatever the failed write
    // left behind besides the earlier file as it was.
    QString saveOverEarlierFile(const QString& out) {
        const QString earlier = out + QStringLiteral(".jpg");
        test::writeBytes(earlier, "earlier");
        // Listed after the earlier file is written, so that file is part of the expected state.
        // Hidden files are included because a temporary file with a leading dot would otherwise go
        // unnoticed.
        const QStringList before = QDir(QFileInfo(out).path()).entryList(QDir::Files | QDir::Hidden);
        QString message = errorOf([&] { stampPicture(picture_, recipe_, out, OutputKind::Jpeg); });
        // Notes are added to the message instead of being asserted here, since this also runs in a
        // child process, from which just the text comes back. Any note makes the caller's
        // comparison fail and shows why.
        if (test::readBytes(earlier) != "earlier") message += QStringLiteral(" [the earlier file changed]");
        if (QDir(QFileInfo(out).path()).entryList(QDir::Files | QDir::Hidden) != before)
            message += QStringLiteral(" [files left behind]");
        return message;
    }
};

TEST_F(FaultMessages, NameTheFileAndTheReason) {
    const QString good = dir_.filePath(QStringLiteral("good.jpg"));
    test::writePicture(good, 64, 48);
    const QByteArray jpeg = test::readBytes(good);
    QByteArray hugeBmp = test::readBytes(picture_);
    // A BMP header holds the width at byte 18 and the height at byte 22, both little-endian. 60000
    // × 60000 is 3.6 billion pixels, far over the limit of 268 435 456, while the file itself
    // stays small.
    qToLittleEndian<qint32>(60000, hugeBmp.data() + 18);
    qToLittleEndian<qint32>(60000, hugeBmp.data() + 22);

    // The text starts with "no", bytes 0x6e 0x6f, which are the ones libjpeg quotes in the
    // expected message.
    const QString damagedJpeg = put(QStringLiteral("damaged.jpg"), "not a picture");
    const QString cutJpeg = put(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2));
    const QString damagedBmp = put(QStringLiteral("damaged.bmp"), test::readBytes(picture_).left(100));
    const QString bomb = put(QStringLiteral("bomb.jpg"), test::arithmeticBomb());
    const QString huge = put(QStringLiteral("huge.bmp"), hugeBmp);
    const QString missing = dir_.filePath(QStringLiteral("gone.jpg"));
    const QString closed = put(QStringLiteral("closed.jpg"), jpeg);
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0000), 0);
    // The child gives up its rights before opening the closed file. Other users must be able to
    // pass through this folder, so that the refusal comes from the file's own mode.
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    const QString readOnlyFolder = dir_.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("read-only")));
    // The file has to exist before the folder becomes read-only, because no new name can be added
    // afterwards. Rewriting an existing file in place needs no write permission on the folder, so
    // saveOverEarlierFile can still prepare it.
    test::writeBytes(readOnlyFolder + QStringLiteral("/kept.jpg"), "earlier");
    // Kept as a local of the whole test, since the folder must stay at mode 0555 until the cases
    // below have run.
    const test::ModeGuard readOnly(readOnlyFolder, 0555);

    struct Case {
        const char* name;
        // Held as a function so that the failure is provoked inside the loop, under its case's
        // name, and not while the table is being built.
        std::function<QString()> message;
        QString expected;
    };
    const Case cases[] = {
        {"damaged JPEG", [&] { return errorOf([&] { loadPicture(damagedJpeg); }); },
         QStringLiteral("Не удалось открыть картинку JPEG \"%1\": файл повреждён или это картинка другого формата "
                        "(libjpeg: Not a JPEG file: starts with 0x6e 0x6f).")
             .arg(damagedJpeg)},
        {"cut JPEG", [&] { return errorOf([&] { loadPicture(cutJpeg); }); },
         QStringLiteral("Не удалось открыть картинку JPEG \"%1\": файл обрывается раньше, чем кончается картинка "
                        "(libjpeg: Premature end of JPEG file).")
             .arg(cutJpeg)},
        {"damaged BMP", [&] { return errorOf([&] { loadPicture(damagedBmp); }); },
         QStringLiteral("Не удалось открыть картинку BMP \"%1\": файл повреждён или это картинка другого формата.")
             .arg(damagedBmp)},
        {"missing file", [&] { return errorOf([&] { loadPicture(missing); }); },
         QStringLiteral("Не удалось открыть файл \"%1\": нет такого файла или папки.").arg(missing)},
        {"a few bytes claiming a huge arithmetic-coded picture", [&] { return errorOf([&] { loadPicture(bomb); }); },
         QStringLiteral("Не удалось открыть картинку JPEG \"%1\": файл отклонён — его распаковка заняла бы "
                        "несоразмерно много времени для его размера; вероятно, он повреждён.")
             .arg(bomb)},
        {"a picture over the size the program opens", [&] { return errorOf([&] { loadPicture(huge); }); },
         QStringLiteral("Не удалось открыть картинку BMP \"%1\": картинка слишком велика — программа открывает "
                        "картинки не больше 268 435 456 пикселей (16384 × 16384).")
             .arg(huge)},
        {"no right to read",
         [&] {
             // Mode 0000 does not stop a privileged user such as root, so the file is opened by a
             // child that has dropped its rights, and the test process keeps its own. If that
             // cannot be done, the placeholder text fails the comparison and tells the reason.
             return test::textFromChild([&] {
                        if (!test::becomeUserWithoutRights()) return QStringLiteral("(still has every right)");
                        return errorOf([&] { loadPicture(closed); });
                    })
                 .value_or(QStringLiteral("(no report)"));
         },
         QStringLiteral("Не удалось открыть файл \"%1\": нет прав доступа.").arg(closed)},
        {"read-only folder", [&] { return saveOverEarlierFile(readOnlyFolder + QStringLiteral("/kept")); },
         QStringLiteral("Не удалось записать файл \"%1/kept.jpg\": папка защищена от записи.").arg(readOnlyFolder)},
        {"missing folder",
         [&] {
             // The output is given without an extension, while the expected message names
             // "no/x.bmp", the file that would really have been written.
             return errorOf(
                 [&] { stampPicture(picture_, recipe_, dir_.filePath(QStringLiteral("no/x")), OutputKind::Bmp); });
         },
         QStringLiteral("Не удалось записать файл \"%1\": папки, в которую записывается файл, нет.")
             .arg(dir_.filePath(QStringLiteral("no/x.bmp")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.message().toStdString(), c.expected.toStdString());
    }
}

// On a disk that is full or read-only the write fails, says so, and the earlier file stays.
TEST_F(FaultMessages, FullOrReadOnlyDiskSaysSoAndKeepsTheEarlierFile) {
    const QString disk = dir_.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("disk")));
    const QString out = disk + QStringLiteral("/kept");
    struct Case {
        const char* name;
        bool readOnly;
        const char* reason;
    };
    const Case cases[] = {
        {"full", false, "на диске нет места"},
        {"read-only", true, "диск доступен только для чтения"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The disk is mounted from the child rather than from the test process. No value means
        // that the child did not report, which is a failure, unlike the text saying that mounting
        // was not possible.
        const std::optional<QString> message = test::textFromChild([&] {
            // One page: the earlier file fills it.
            if (!test::mountOwnDisk(disk, 4096, false)) return QStringLiteral("(no disk of its own)");
            if (c.readOnly) {
                // The earlier file must be written before the remount, after which the disk takes
                // no writes. That is why this case cannot use saveOverEarlierFile, which begins by
                // writing that file.
                test::writeBytes(out + QStringLiteral(".jpg"), "earlier");
                if (::mount(nullptr, QFile::encodeName(disk).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) !=
                    0)
                    return QStringLiteral("(no disk of its own)");
                const QString error = errorOf([&] { stampPicture(picture_, recipe_, out, OutputKind::Jpeg); });
                // Comparing the folder's listing would add nothing here, as a read-only disk
                // cannot gain new files.
                return test::readBytes(out + QStringLiteral(".jpg")) == "earlier"
                           ? error
                           : error + QStringLiteral(" [the earlier file changed]");
            }
            // The helper writes the earlier file first and so uses up the space, leaving none for
            // the stamped picture.
            return saveOverEarlierFile(out);
        });
        ASSERT_TRUE(message.has_value());
        // Skipping leaves the whole test, not just this case, since the other one needs a mount as
        // well.
        if (*message == QStringLiteral("(no disk of its own)")) GTEST_SKIP() << "this process may not mount";
        EXPECT_EQ(message->toStdString(), QStringLiteral("Не удалось записать файл \"%1.jpg\": %2.")
                                              .arg(out, QString::fromUtf8(c.reason))
                                              .toStdString());
    }
}

}  // namespace
}  // namespace vm
