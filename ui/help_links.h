#pragma once

#include "core/dialogs.h"

#include <QString>

namespace vm {

// The help file beside the program goes to the desktop, which opens it with its viewer;
// without the file a warning says so.
void openHelp(Dialogs& dialogs, const QString& programFolder);
void openHomePage();
void openMailLink();

}  // namespace vm
