#pragma once

#include "core/dialogs.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace vm {

// Hands an address to the desktop, which opens it with the program set up for it; false when
// no program took it.
using OpenUrl = std::function<bool(const QUrl&)>;
bool openWithDesktop(const QUrl& url);

// The help file beside the program goes to the desktop, which opens it with its viewer;
// without the file a warning says so. When the desktop has nothing to open the help file, the
// home page or the mail link with, a warning names what to install.
void openHelp(Dialogs& dialogs, const QString& programFolder, const OpenUrl& open = openWithDesktop);
void openHomePage(Dialogs& dialogs, const OpenUrl& open = openWithDesktop);
void openMailLink(Dialogs& dialogs, const OpenUrl& open = openWithDesktop);

}  // namespace vm
