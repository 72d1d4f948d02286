/*
 * Estimates the time left by scaling the elapsed time by pictures left over pictures done, and
 * formats it.
 */
#include "batch/batch_progress.h"

namespace vm {

QString batchProgressText(int done, int total, qint64 elapsedMs) {
    QString text = QStringLiteral("%1 из %2").arg(done).arg(total);
    if (done <= 0 || done >= total || elapsedMs < 0) return text;
    // With 3 of 10 done after 6100 ms, 6100 * 7 / 3 gives 14233 ms, which rounds up to 15 s and
    // shows as 0:15.
    const qint64 leftMs = elapsedMs * (total - done) / done;
    const qint64 seconds = (leftMs + 999) / 1000;
    const qint64 hours = seconds / 3600;
    const QString minutesSeconds = QStringLiteral("%1:%2")
                                       .arg(hours ? (seconds / 60) % 60 : seconds / 60, hours ? 2 : 1, 10, QChar(u'0'))
                                       .arg(seconds % 60, 2, 10, QChar(u'0'));
    text += QStringLiteral(", осталось ");
    text += hours ? QString::number(hours) + u':' + minutesSeconds : minutesSeconds;
    return text;
}

}  // namespace vm
