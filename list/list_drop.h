#pragma once

#include "list/workspace.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace vm {

enum class DropKind { Picture, Folder, Other };

// A local file the open-picture dialog offers (isAddablePicture: "*.jpg", "*.jpeg" or "*.bmp" in
// any letter case) is a picture; a local folder is a folder; anything else (an address that is not
// a local file, a file of another kind, a path to nothing) is other.
DropKind dropKindOf(const QUrl& url);

// Whether a drop of urls would add anything to the list.
bool dropAddsAny(const QList<QUrl>& urls);

struct DropOutcome {
    int ignored = 0;       // the items that were neither a picture nor a folder
    QString firstFailure;  // why the first picture that could not be loaded was left out
};

// Adds the dropped pictures and folders in the order they were dropped, each as the add
// commands add a chosen one: a picture as from the menu, a folder as the add-folder command.
// Whatever qualifies is added even when other things were dropped with it; the caller tells
// the user whenever something was ignored, so a mixed drop never leaves anything out unseen.
// A picture that cannot be loaded is left out without stopping the rest.
DropOutcome dropOnList(Workspace& ws, const QList<QUrl>& urls);

}  // namespace vm
