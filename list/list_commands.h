#pragma once

#include "list/workspace.h"

#include <QString>
#include <QStringList>

namespace vm {

enum class AddTrigger { Toolbar, Menu };

// Asks for one picture, shows it and appends it to the list. Errors (a picture that cannot
// be loaded, a file time that cannot be read in date-and-time mode) are thrown to the caller.
void addPicture(Workspace& ws, AddTrigger trigger);
// What addPicture does once path has been chosen.
void addPictureAt(Workspace& ws, const QString& path, AddTrigger trigger);

// Asks for a folder and appends its ".jpg" entries (see jpegEntriesOf) in listing order, then shows the first
// entry of the list.
void addFolder(Workspace& ws);
// What addFolder does when folder is chosen.
void addFolderAt(Workspace& ws, const QString& folder);

void removeSelected(Workspace& ws);
void clearList(Workspace& ws);
// Writes list.txt beside the program; says nothing either way.
void saveList(Workspace& ws);

// Shows the list's current entry with its stamp; ends silently at the first step that fails.
void showCurrentEntry(Workspace& ws);

// Shows the session's current picture again, as the session's choices now say it is to be
// shown, with its stamp; ends silently at the first step that fails.
void reshowCurrentPicture(Workspace& ws);

// The folder chooser with prompt as its title; the empty text when cancelled.
QString chooseFolder(Workspace& ws, const QString& prompt);

// The font dialog's font becomes the stamp font with the session's colour, size and face.
void syncFontDialog(Workspace& ws);

// Every path in folder whose name has the extension kFolderPictureExtension in any letter case
// and does not start with ".", folders included, in the order the directory lists them.
QStringList jpegEntriesOf(const QString& folder);

}  // namespace vm
