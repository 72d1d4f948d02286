/*
 * Ends "Disk full" with a full stop but leaves "Stop!" alone.
 */
#include "ui/error_report.h"

namespace vm {

QString errorReportText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.') return message + u'.';
    return message;
}

}  // namespace vm
