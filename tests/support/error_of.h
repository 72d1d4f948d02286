#pragma once

#include "core/error.h"

#include <QString>

namespace vm::test {

// The message of the vm::Error that f throws, or "(no error)".
template <typename F>
QString errorOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

}  // namespace vm::test
