/*
 * Builds the Russian texts that tell the user why something failed. systemMessage turns an errno
 * value into a bare reason, without capital or full stop, that fits inside a longer message.
 * errorMessage works one level up: it turns a caught exception into a complete text to show.
 */
#include "core/messages.h"

#include "core/error.h"

#include <cerrno>
#include <new>

namespace vm {

namespace message {

QString unknownPictureType(const QString& path, const QString& extension) {
    const QString known = QStringLiteral("программа открывает только файлы .jpg, .jpeg, .bmp и .ico");
    // Without this case the text would end in a lone "." as the extension.
    if (extension.isEmpty())
        return QStringLiteral("Не удалось открыть картинку \"%1\": %2, а у этого файла нет расширения.")
            .arg(path, known);
    // The extension comes without its dot: "png" is shown as ".png". Passing all values to one
    // arg() call keeps a "%2" inside a path from being replaced.
    return QStringLiteral("Не удалось открыть картинку \"%1\": %2, а у этого файла расширение \".%3\".")
        .arg(path, known, extension);
}

}  // namespace message

// strerror speaks the C library's language, English under most locales, so the reasons are the
// program's own.
QString systemMessage(int error) {
    switch (error) {
        case ENOENT:
            return QStringLiteral("нет такого файла или папки");
        case ENOTDIR:
            return QStringLiteral("часть пути — не папка");
        case EACCES:
            return QStringLiteral("нет прав доступа");
        case EPERM:
            return QStringLiteral("система не разрешает это действие");
        case EROFS:
            return QStringLiteral("диск доступен только для чтения");
        case ENOSPC:
            return QStringLiteral("на диске нет места");
        case EDQUOT:
            return QStringLiteral("исчерпана дисковая квота");
        case EISDIR:
            return QStringLiteral("это папка, а не файл");
        // Also reached without a failed system call: loadListFile passes EFBIG for a file over its
        // size limit.
        case EFBIG:
        case EOVERFLOW:
            return QStringLiteral("файл слишком велик");
        case ENAMETOOLONG:
            return QStringLiteral("слишком длинное имя файла или путь");
        case EIO:
            return QStringLiteral("ошибка ввода-вывода — диск или носитель неисправен");
        case EEXIST:
            return QStringLiteral("файл уже существует");
        case ELOOP:
            return QStringLiteral("символические ссылки в пути замыкаются в круг");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("открыто слишком много файлов");
        case ENOMEM:
            // The same text prepareFile gives when memory runs out, so both cases read alike.
            return message::kOutOfMemory;
        case ETXTBSY:
        case EBUSY:
            return QStringLiteral("файл занят");
        case ENXIO:
        case ENODEV:
            return QStringLiteral("устройство недоступно");
        case ESTALE:
            return QStringLiteral("файл на сетевом диске больше недоступен");
        case EINVAL:
            return QStringLiteral("недопустимое имя файла для этого диска");
        case EINTR:
            return QStringLiteral("действие прервано");
        // Codes not listed keep their number, so the cause can still be looked up.
        default:
            return QStringLiteral("системная ошибка № %1").arg(error);
    }
}

QString errorMessage(const std::exception& error) {
    // Returns the stored QString, with no round trip through the bytes of what().
    if (const auto* own = dynamic_cast<const Error*>(&error)) return own->message();
    if (dynamic_cast<const std::bad_alloc*>(&error)) return QStringLiteral("Не хватает памяти.");
    return QStringLiteral("Непредвиденная ошибка: %1.").arg(QString::fromLocal8Bit(error.what()));
}

}  // namespace vm
