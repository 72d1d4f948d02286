#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vm {

// Replaces the file at path with bytes, whole: the bytes go to a temporary file in the same
// folder, which is then renamed over the target. A failure leaves the earlier file intact.
// An existing target without write permission is refused, as is a folder that cannot be
// written. Throws vm::Error with the message
//   Cannot create file "<path>". <reason>
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Nothing when writeFileAtomically may create files in folder, else why not, by the same rule
// it follows.
std::optional<QString> folderWriteRefusal(const QString& folder);

}  // namespace vm
