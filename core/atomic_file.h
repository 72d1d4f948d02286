#pragma once

#include <QByteArray>
#include <QString>

namespace vm {

// Replaces the file at path with bytes, whole: the bytes go to a temporary file in the same
// folder, which is then renamed over the target. A failure leaves the earlier file intact.
// An existing target without write permission is refused, as is a folder that cannot be
// written. Throws vm::Error with the message
//   Cannot create file "<path>". <reason>
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// 0 when writeFileAtomically may create files in folder, else the errno value that says why
// not (ENOENT, ENOTDIR, EACCES, EROFS...), by the same rule it follows.
int folderWriteRefusal(const QString& folder);

}  // namespace vm
