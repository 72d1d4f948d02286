#include "ui/help_links.h"

#include "core/messages.h"
#include "core/program_files.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace vm {

namespace {
const char kHomePage[] = "https://vistamark.org/";
const char kMailLink[] = "mailto:support@vistamark.org";
}  // namespace

void openHelp(Dialogs& dialogs, const QString& programFolder) {
    const QString path = helpFilePath(programFolder);
    if (!QFileInfo(path).isFile()) {
        dialogs.warn(message::kHelpFileMissing);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void openHomePage() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage)));
}

void openMailLink() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMailLink)));
}

}  // namespace vm
