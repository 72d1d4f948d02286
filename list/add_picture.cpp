#include "core/error.h"
#include "list/list_commands.h"
#include "stamp/file_time.h"
#include "stamp/refresh_stamp.h"
#include "stamp/regional_format.h"
#include "stamp/stamp_text.h"

namespace vm {

QStringList PictureFilters() {
    return {QStringLiteral("All (*.jpg;*.jpeg;*.bmp;)"), QStringLiteral("JPEG Image File (*.jpg)"),
            QStringLiteral("JPEG Image File (*.jpeg)"), QStringLiteral("Bitmaps (*.bmp)")};
}

void AddPicture(Workspace& ws, AddTrigger trigger) {
    const QString path = ws.dialogs->chooseOpenPicture(PictureFilters());
    if (path.isEmpty()) return;

    ws.session.CurrentPicture = path;
    ws.preview.load(path);
    ws.list.append(path);
    SyncFontDialog(ws);
    ws.list.setCurrent(ws.list.count() - 1);
    ws.session.BatchIndex = -1;

    if (ws.session.Date == QLatin1String("0")) {
        // Date and time: the bare date text, without the inscription, until the entry is shown.
        const std::optional<QDateTime> time = FileTime(path);
        if (!time) throw Error(QStringLiteral("Cannot read the date of \"%1\"").arg(path));
        ws.label.setText(FullDateText(*time, CurrentRegionalFormat()));
        return;
    }
    ws.label.setVisible(true);
    RefreshStamp(ws.session, ws.label);
    if (trigger == AddTrigger::Menu) ShowCurrentEntry(ws);
}

}  // namespace vm
