#pragma once

#include "core/error.h"
#include "core/messages.h"

#include <QByteArrayView>
#include <QtEndian>

// Reading the little-endian fields of BMP and icon files. Callers check that the bytes read lie
// within the view.

namespace vm {

[[noreturn]] inline void throwBitmapNotValid() {
    throw Error(message::kBitmapNotValid);
}

inline quint16 u16(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

inline quint32 u32(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

}  // namespace vm
