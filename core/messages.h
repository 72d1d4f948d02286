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
// One line of the list of pictures not written: the picture's file name and why.
inline QString notWritten(const QString& name, const QString& reason) {
    return QStringLiteral("%1 — %2").arg(name, reason);
}
inline QString moreNotWritten(int count) {
    return QStringLiteral("…и ещё %1 (см. подробности)").arg(count);
}
inline const QString kNotReachedAfterWriteFailure = QStringLiteral("не записана: запись прервана");
inline QString outputWouldReplaceListed(const QString& output) {
    return QStringLiteral("«%1» заменила бы картинку из списка").arg(output);
}
inline QString outputFolderMissing(const QString& folder) {
    return QStringLiteral("Папка для сохранения картинок «%1» не найдена. Выберите другую папку.").arg(folder);
}
inline QString outputFolderNotWritable(const QString& folder, const QString& reason) {
    return QStringLiteral("В папку для сохранения картинок «%1» нельзя записать: %2. Выберите другую папку.")
        .arg(folder, reason);
}
// The status bar's note when the stamp is to show the capture date and the shown picture has
// none that can be read.
inline const QString kNoCaptureDate = QStringLiteral("Нет даты съёмки в EXIF: на штампе время изменения файла");
// Anything dropped on the list that is neither a picture nor a folder.
inline const QString kDropIgnored = QStringLiteral("Перетащите картинки JPEG или BMP либо папку с картинками JPEG");
inline const QString kHelpFileMissing = QStringLiteral("Не найден файл помощи!");
// Every BMP or icon file the decoders refuse, whatever is wrong with it.
inline const QString kBitmapNotValid = QStringLiteral("Bitmap image is not valid");

// Errors that reach the error box carry the system's own wording.
inline QString cannotOpenFile(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}
inline QString cannotCreateFile(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}
inline QString cannotReadDate(const QString& path) {
    return QStringLiteral("Cannot read the date of \"%1\"").arg(path);
}

}  // namespace message

// The system's description of an errno value, in the user's language.
QString systemMessage(int error);

// What the user is told of an error caught at the end of a command: a vm::Error's own message,
// and a few words for anything else.
QString errorText(const std::exception& error);

}  // namespace vm
