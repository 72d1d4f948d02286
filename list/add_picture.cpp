/*
 * Adds one picture: the path becomes the session's current picture, is loaded into the preview,
 * and joins the list only if that load did not throw.
 */
#include "core/error.h"
#include "core/messages.h"
#include "list/list_commands.h"
#include "picture/picture_types.h"
#include "stamp/refresh_stamp.h"
#include "stamp/regional_format.h"
#include "stamp/stamp_date.h"
#include "stamp/stamp_text.h"

namespace vm {

void addPicture(Workspace& ws, AddTrigger trigger) {
    const QString path = ws.dialogs->chooseOpenPicture(pictureFilters());
    if (!path.isEmpty()) addPictureAt(ws, path, trigger);
}

void addPictureAt(Workspace& ws, const QString& path, AddTrigger trigger) {
    ws.session.currentPicture = path;
    ws.preview.load(path, ws.session);
    ws.list.append(path);
    syncFontDialog(ws);
    ws.list.setCurrent(ws.list.count() - 1);

    ws.label.setVisible(true);
    // By now the entry is in the list and current, so the error below reports the unreadable time
    // without taking the picture out again.
    const StampDate date = refreshStamp(ws.session, ws.regionalFormat, ws.label);
    // A date-and-time stamp needs the time: a file whose time cannot be read is reported.
    if (ws.session.date == kDateAndTime && !date.time) throw Error(message::cannotReadDate(path));
    if (trigger == AddTrigger::Menu) showCurrentEntry(ws);
}

}  // namespace vm
