#pragma once

#include <QString>

namespace vm {

class MainWindow;

// The restore: fills the session, the window's size, the list, the preview, both fonts and
// the stamp text from settings.ini and list.txt in programFolder. Whatever cannot be read keeps
// its initial value; only a current picture that cannot be shown is told of, in the status bar
// with the reason, and nothing else is said of a missing or damaged file.
void restoreSession(MainWindow& window, const QString& programFolder);

// The save: the sixteen settings entries, then list.txt. Stops quietly at the first write
// that cannot be stored, keeping what was written before it.
void saveSession(MainWindow& window);

}  // namespace vm
