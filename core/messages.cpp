#include "core/messages.h"

#include "core/error.h"

#include <cstring>
#include <new>

namespace vm {

QString systemMessage(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString errorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error)) return own->message();
    if (dynamic_cast<const std::bad_alloc*>(&error)) return QStringLiteral("Недостаточно памяти.");
    return QStringLiteral("Непредвиденная ошибка: %1").arg(QString::fromLocal8Bit(error.what()));
}

}  // namespace vm
