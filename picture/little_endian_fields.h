#pragma once

#include "core/error.h"
#include "core/messages.h"

#include <QByteArrayView>
#include <QtEndian>

// Reading the little-endian fields of BMP and icon files. Callers check that the bytes read lie
// within the view.

namespace vm {

// The refusals of the BMP and icon decoders, as reasons: the loader names the file.
[[noreturn]] inline void throwBitmapNotValid() {
    throw Error(message::kPictureDamaged);
}

[[noreturn]] inline void throwBitmapTooLarge() {
    throw Error(message::kPictureTooLarge);
}

inline quint16 u16(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

inline quint32 u32(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

}  // namespace vm
