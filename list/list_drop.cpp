/*
 * Sorts dropped addresses into pictures, folders and the rest, and feeds the first two to the same
 * functions the add commands use. dropKindOf makes the decision for both the advance check and the
 * drop itself, so the two agree as long as the file system does not change in between.
 */
#include "list/list_drop.h"

#include "core/messages.h"
#include "list/list_commands.h"
#include "picture/picture_types.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace vm {

DropKind dropKindOf(const QUrl& url) {
    if (!url.isLocalFile()) return DropKind::Other;
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (info.isDir()) return DropKind::Folder;
    if (info.isFile() && isAddablePicture(path)) return DropKind::Picture;
    return DropKind::Other;
}

bool dropAddsAny(const QList<QUrl>& urls) {
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return dropKindOf(url) != DropKind::Other; });
}

DropOutcome dropOnList(Workspace& ws, const QList<QUrl>& urls) {
    DropOutcome outcome;
    for (const QUrl& url : urls) {
        switch (dropKindOf(url)) {
            case DropKind::Picture:
                try {
                    addPictureAt(ws, url.toLocalFile(), AddTrigger::Menu);
                } catch (const std::exception& error) {
                    // Only the first message is kept; later failures leave no trace in the
                    // outcome, and the loop goes on with the next address.
                    if (outcome.firstFailure.isEmpty()) outcome.firstFailure = errorMessage(error);
                }
                break;
            case DropKind::Folder:
                // A folder address may end in "/"; the chooser gives none.
                addFolderAt(ws, QDir::cleanPath(url.toLocalFile()));
                break;
            case DropKind::Other:
                ++outcome.ignored;
                break;
        }
    }
    return outcome;
}

}  // namespace vm
