#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace vm::bench {

// What every measured export stamps and where: the stamp of a photo taken on 5 March 2007 at
// 9:05:08 with the inscription "Rome", dragged to the top-left corner of the picture, saved at
// the program's default quality.
inline QDateTime photoTime() {
    return QDateTime(QDate(2007, 3, 5), QTime(9, 5, 8));
}
inline const QString kInscription = QStringLiteral("Rome");
// The text the program composes for a time in a day.month.year, 24-hour region.
inline QString stampTextAt(const QDateTime& time) {
    return time.toString(QStringLiteral("dd.MM.yyyy H:mm:ss ")) + kInscription;
}
// The same for the photo's time, written out: a process that measures how much the program
// takes before it stamps anything formats no date on its own.
inline const QString kStampText = QStringLiteral("05.03.2007 9:05:08 Rome");
inline constexpr int kStampLeft = 35;
inline constexpr int kStampTop = 40;
// ImageMagick places text by its baseline: the label's top plus the stamp font's ascent.
inline constexpr int kStampBaseline = 52;
inline constexpr int kStampPixelHeight = 11;
// With the extra options on, the stamp's digits are this percentage of the shorter side, it is
// outlined, and it stands in the bottom-right corner.
inline constexpr int kStampHeightPercent = 4;
inline const QString kLevel = QStringLiteral("80");
inline constexpr int kQuality = 80;
inline constexpr int kInputQuality = 92;

}  // namespace vm::bench
