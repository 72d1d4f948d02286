#pragma once

#include <QString>

#include <exception>

namespace vm {

// What the program says to the user, in one place. The Russian texts are the program's own
// and are shown exactly as they stand.
namespace message {

inline const QString kListEmpty = QStringLiteral("Ошибка.Список пуст!");
inline const QString kChoosePictures = QStringLiteral("Выберите картинки из списка!");
inline const QString kAskRemove = QStringLiteral("Вы уверены, что хотите удалить выбраные картинки?");
inline const QString kAskClear = QStringLiteral("Вы уверены, что хотите очистить весь список?");
inline const QString kChooseFolderToAdd = QStringLiteral("Выберите папку для добавления");
inline const QString kChooseOutputFolder = QStringLiteral("Выберите папку для сохранения картинок");
inline const QString kNoPictures = QStringLiteral("Вы не выбрали картинки!");
inline const QString kNoOutputFolder = QStringLiteral("Вы не указали папку для сохранения картинок!");
inline const QString kOnlyOnePicture = QStringLiteral("Вы выбрали только одну картинку!");
inline const QString kOutputsWouldReplaceListed =
    QStringLiteral("Выберите другую папку для сохранения: картинки из списка будут перезаписаны!");
inline const QString kBatchDone = QStringLiteral("Успешно завершено!");

// The end of a run that did not write every picture. written of total counts the pictures the
// list held when the run ended.
inline QString batchStopped(int written, int total) {
    return QStringLiteral("Остановлено. Записано картинок: %1 из %2.").arg(written).arg(total);
}
inline QString batchIncomplete(int written, int total) {
    return QStringLiteral("Записано картинок: %1 из %2.").arg(written).arg(total);
}
// After a picture that could not be written the run ends: the next ones would fail the same way.
inline const QString kBatchEndedByWriteFailure =
    QStringLiteral("Запись прервана: картинку не удалось записать, остальные не записались бы так же.");
inline const QString kNotWrittenHeader = QStringLiteral("Не записаны:");
inline const QString kWrittenWithRemarksHeader = QStringLiteral("Записаны с замечаниями:");
// One line of the list of pictures not written: the picture's file name and why.
inline QString notWritten(const QString& name, const QString& reason) {
    return QStringLiteral("%1 — %2").arg(name, reason);
}
inline QString moreNotWritten(int count) {
    return QStringLiteral("…и ещё %1 (см. подробности)").arg(count);
}
inline const QString kNotReachedAfterWriteFailure = QStringLiteral("не записана: запись прервана");
inline QString outputWouldReplaceListed(const QString& output) {
    return QStringLiteral("Файл \"%1\" заменил бы картинку из списка.").arg(output);
}
inline QString outputFolderMissing(const QString& folder) {
    return QStringLiteral("Папка для сохранения картинок \"%1\" не найдена. Выберите другую папку.").arg(folder);
}
inline QString outputFolderNotWritable(const QString& folder, const QString& reason) {
    return QStringLiteral("В папку для сохранения картинок \"%1\" нельзя записать: %2. Выберите другую папку.")
        .arg(folder, reason);
}
// The status bar's note when the stamp is to show the capture date and the shown picture has
// none that can be read.
inline const QString kNoCaptureDate = QStringLiteral("Нет даты съёмки в EXIF: на штампе время изменения файла");
// Anything dropped on the list that is neither a picture nor a folder.
inline const QString kDropIgnored = QStringLiteral("Перетащите картинки JPEG или BMP либо папку с картинками JPEG");
inline const QString kHelpFileMissing = QStringLiteral("Не найден файл помощи!");

// When the desktop has no program for the help file or a link: what to install.
inline QString noHelpViewer(const QString& path) {
    return QStringLiteral(
               "Не удалось открыть файл помощи \"%1\": не найдена программа для просмотра файлов CHM. "
               "Установите её, например командой «sudo apt install xchm xdg-utils».")
        .arg(path);
}
inline QString noWebBrowser(const QString& address) {
    return QStringLiteral(
               "Не удалось открыть страницу %1: не найден веб-браузер. "
               "Установите его, например командой «sudo apt install firefox-esr xdg-utils».")
        .arg(address);
}
inline QString noMailProgram(const QString& address) {
    return QStringLiteral(
               "Не удалось написать письмо на адрес %1: не найдена почтовая программа. "
               "Установите её, например командой «sudo apt install thunderbird xdg-utils».")
        .arg(address);
}

// ---- Why a file could not be read or written. A reason follows a colon in the messages below:
// it starts in lower case and ends without a full stop.

// What the decoders find in a picture file's bytes.
inline const QString kPictureDamaged = QStringLiteral("файл повреждён или это картинка другого формата");
inline const QString kPictureTruncated = QStringLiteral("файл обрывается раньше, чем кончается картинка");
inline const QString kPictureTooLarge = QStringLiteral(
    "картинка слишком велика — программа открывает картинки не больше 268 435 456 пикселей (16384 × 16384)");
// A file whose few bytes claim a picture that would take far longer to unpack than any real one.
inline const QString kPictureTooMuchWork = QStringLiteral(
    "файл отклонён — его распаковка заняла бы несоразмерно много времени для его размера; вероятно, он повреждён");
inline const QString kJpegUnsupported = QStringLiteral("программа не открывает такую разновидность JPEG");
inline const QString kOutOfMemory = QStringLiteral("не хватает памяти");
// A decode given up because whatever was waiting for the picture no longer needs it.
inline const QString kDecodeAbandoned = QStringLiteral("чтение картинки прервано");

// What the file itself is, before anything is decoded.
inline const QString kFileEmpty = QStringLiteral("файл пуст");
inline const QString kNotRegularFile = QStringLiteral("это не обычный файл, а устройство или канал");
inline const QString kPictureFileTooLarge = QStringLiteral(
    "файл слишком велик для картинки — программа открывает картинки не больше 268 435 456 пикселей (16384 × 16384)");

// Where a file is to be written.
inline const QString kFileReadOnly = QStringLiteral("файл защищён от записи");
inline const QString kFolderReadOnly = QStringLiteral("папка защищена от записи");
inline const QString kNoRightToWriteFile = QStringLiteral("нет прав на запись в этот файл");
inline const QString kNoRightToWriteInFolder = QStringLiteral("нет прав на запись в эту папку");
inline const QString kFolderMissing = QStringLiteral("папки, в которую записывается файл, нет");

// What stops a stamped picture from being made.
inline const QString kJpegEncoderFailed = QStringLiteral("сбой при сжатии в JPEG");
inline QString jpegCannotHold(int width, int height) {
    return QStringLiteral(
               "картинку %1 × %2 пикселей нельзя сохранить в JPEG — ширина и высота должны быть от 1 до 65 500")
        .arg(width)
        .arg(height);
}
inline QString bmpCannotHold(int width, int height) {
    return QStringLiteral("картинка %1 × %2 пикселей не помещается в файл BMP").arg(width).arg(height);
}
inline QString levelNotWholeNumber(const QString& level) {
    return QStringLiteral("уровень сжатия \"%1\" — не целое число; задайте его в окне «Сжатие»").arg(level);
}

// Why a JPEG whose blocks were to be kept, but those under the stamp, is encoded whole instead.
inline const QString kBlocksSourceNotJpeg = QStringLiteral("исходная картинка не JPEG");
inline const QString kBlocksTurnedUpright =
    QStringLiteral("снимок ставится прямо по EXIF, а в его блоках он лежит так, как его сняли");
inline const QString kBlocksArithmetic = QStringLiteral("снимок сжат арифметическим кодированием");
inline const QString kBlocksColourSpace =
    QStringLiteral("снимок хранит цвета не в YCbCr и не в оттенках серого, например в CMYK");
inline const QString kBlocksNotWritable = QStringLiteral("блоки этого снимка нельзя записать заново");

// A reason followed by the words of the library that found the fault.
inline QString withLibjpegDetail(const QString& reason, const QString& detail) {
    return QStringLiteral("%1 (libjpeg: %2)").arg(reason, detail);
}

// ---- The messages the error box shows: whole sentences that name the file and say why.

inline QString cannotOpenFile(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось открыть файл \"%1\": %2.").arg(path, reason);
}
inline QString cannotCreateFile(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось записать файл \"%1\": %2.").arg(path, reason);
}
// format: the kind the file's extension names, "JPEG", "BMP" or "ICO".
inline QString cannotOpenPicture(const QString& format, const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось открыть картинку %1 \"%2\": %3.").arg(format, path, reason);
}
inline QString cannotSavePicture(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось сохранить картинку \"%1\": %2.").arg(path, reason);
}
// The picture is written, but encoded whole: its source's blocks could not be kept.
inline QString encodedWhole(const QString& path, const QString& reason) {
    return QStringLiteral("Картинка \"%1\" сжата заново целиком: %2.").arg(path, reason);
}
// The picture is written, but the source's modification time the user asked it to keep could
// not be given to it.
inline QString cannotKeepFileTime(const QString& path, const QString& reason) {
    return QStringLiteral("Картинка \"%1\" записана, но время изменения исходного файла ей не передано: %2.")
        .arg(path, reason);
}
// extension: the file name's, without its dot; empty when the name has none.
QString unknownPictureType(const QString& path, const QString& extension);
inline QString cannotReadDate(const QString& path) {
    return QStringLiteral(
               "Не удалось узнать дату файла \"%1\": файла нет или время его изменения не между 1980 и 2107 годами.")
        .arg(path);
}
// Reading the current entry of a list that has none.
inline const QString kNoCurrentEntry = QStringLiteral("В списке не выбрана картинка.");

}  // namespace message

// Why a file operation failed, for an errno value, as a reason in the program's words: every
// value a file can fail with on reading or writing has its own, any other is named by number.
QString systemMessage(int error);

// The message of any error that reaches the error box: a vm::Error's own, and a Russian one for
// a failure outside the program's code (no memory, or the library's own English words).
QString errorMessage(const std::exception& error);

}  // namespace vm
