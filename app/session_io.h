#pragma once

#include <QString>

namespace vm {

class MainWindow;

// The restore: fills the session, the window's size, the list, the preview, both fonts and
// the stamp text from settings.ini and list.txt in programFolder. Says nothing when a file is
// missing or damaged; whatever cannot be read keeps its initial value.
void restoreSession(MainWindow& window, const QString& programFolder);

// The save: the sixteen settings entries, then list.txt. Stops quietly at the first write
// that cannot be stored, keeping what was written before it.
void saveSession(MainWindow& window);

}  // namespace vm
