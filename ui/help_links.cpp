/*
 * Opens the help file, the home page and a new letter by handing each address to an OpenUrl
 * function, the desktop's own unless the caller passes another. The user learns of a false result
 * through a warning in Dialogs.
 */
#include "ui/help_links.h"

#include "core/messages.h"
#include "core/program_files.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace vm {

namespace {
const char kHomePage[] = "https://vistamark.example.org/";
const char kMailAddress[] = "support@vistamark.example.org";
}  // namespace

bool openWithDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void openHelp(Dialogs& dialogs, const QString& programFolder, const OpenUrl& open) {
    const QString path = helpFilePath(programFolder);
    // isFile() is false for a folder of that name as well, so the opener is asked only about a
    // real file.
    if (!QFileInfo(path).isFile()) {
        dialogs.warn(message::kHelpFileMissing);
        return;
    }
    if (!open(QUrl::fromLocalFile(path))) dialogs.warn(message::noHelpViewer(path));
}

void openHomePage(Dialogs& dialogs, const OpenUrl& open) {
    const QString address = QString::fromLatin1(kHomePage);
    if (!open(QUrl(address))) dialogs.warn(message::noWebBrowser(address));
}

void openMailLink(Dialogs& dialogs, const OpenUrl& open) {
    const QString address = QString::fromLatin1(kMailAddress);
    if (!open(QUrl(QStringLiteral("mailto:") + address))) dialogs.warn(message::noMailProgram(address));
}

}  // namespace vm
