#include "core/error.h"
#include "core/messages.h"
#include "list/list_commands.h"
#include "stamp/refresh_stamp.h"
#include "stamp/regional_format.h"
#include "stamp/stamp_date.h"
#include "stamp/stamp_text.h"

namespace vm {

QStringList pictureFilters() {
    return {QStringLiteral("All (*.jpg;*.jpeg;*.bmp;)"), QStringLiteral("JPEG Image File (*.jpg)"),
            QStringLiteral("JPEG Image File (*.jpeg)"), QStringLiteral("Bitmaps (*.bmp)")};
}

void addPicture(Workspace& ws, AddTrigger trigger) {
    const QString path = ws.dialogs->chooseOpenPicture(pictureFilters());
    if (!path.isEmpty()) addPictureAt(ws, path, trigger);
}

void addPictureAt(Workspace& ws, const QString& path, AddTrigger trigger) {
    ws.session.currentPicture = path;
    ws.preview.load(path, ws.session.upright);
    ws.list.append(path);
    syncFontDialog(ws);
    ws.list.setCurrent(ws.list.count() - 1);
    ws.list.rewind();

    if (ws.session.date == kDateAndTime) {
        // Date and time: the bare date text, without the inscription, until the entry is shown.
        const StampDate date = stampDate(path, ws.session.dateSource);
        if (!date.time) throw Error(message::cannotReadDate(path));
        ws.label.setText(fullDateText(*date.time, ws.regionalFormat));
        ws.label.setCaptureDateMissing(date.captureDateMissing);
        return;
    }
    ws.label.setVisible(true);
    refreshStamp(ws.session, ws.regionalFormat, ws.label);
    if (trigger == AddTrigger::Menu) showCurrentEntry(ws);
}

}  // namespace vm
