#pragma once

#include <QString>
#include <stdexcept>

namespace vm {

// The one error type that commands throw; its text is what the user is shown.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

}  // namespace vm
