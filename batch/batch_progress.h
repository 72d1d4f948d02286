#pragma once

#include <QString>

namespace vm {

// The progress of a run as the status bar shows it: "N из M" for N pictures done of M, then,
// once one is done, the time left at the pace so far: ", осталось M:SS" (H:MM:SS from an hour
// on), rounded up to a whole second.
QString batchProgressText(int done, int total, qint64 elapsedMs);

}  // namespace vm
