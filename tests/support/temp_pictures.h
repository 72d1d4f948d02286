#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>

namespace vm::test {

// Writes a plain picture as a real JPEG or BMP file (chosen by the extension) for tests to load.
void writePicture(const QString& path, int width, int height, QColor colour = Qt::gray);

// Sets a file's modification time (local time).
void setFileTime(const QString& path, const QDateTime& localTime);

}  // namespace vm::test
