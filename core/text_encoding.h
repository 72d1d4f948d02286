#pragma once

#include <QByteArray>
#include <QString>

namespace vm {

// settings.ini and list.txt travel between platforms as Windows-1251 text. A text that
// Windows-1251 cannot hold is written as UTF-8 instead so that nothing is damaged.

// UTF-8 when the bytes are valid UTF-8 and hold a byte above 127; Windows-1251 otherwise.
QString decodeText(const QByteArray& bytes);

// Windows-1251 when every character fits; UTF-8 otherwise, and also in the rare case that the
// Windows-1251 bytes would themselves read as valid UTF-8, so that decodeText always gives the
// text back. UTF-8 is written without a byte-order mark, and decodeText skips one if present;
// a text that begins with U+FEFF is therefore written with one more mark in front.
QByteArray encodeText(const QString& text);

}  // namespace vm
