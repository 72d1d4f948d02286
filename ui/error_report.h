#pragma once

#include <QString>

namespace vm {

// An error's message as the error box shows it: a full stop is added when the last character
// sorts after the full stop.
QString errorReportText(const QString& message);

}  // namespace vm
