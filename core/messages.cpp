#include "core/messages.h"

#include <cstring>

namespace vm {

QString systemMessage(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace vm
