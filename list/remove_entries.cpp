#include "core/messages.h"
#include "list/list_commands.h"

namespace vm {

void removeSelected(Workspace& ws) {
    PictureList& list = ws.list;
    if (list.count() == 0) {
        ws.dialogs->warn(message::kListEmpty);
        return;
    }
    if (!list.isSelected(list.current())) {
        ws.dialogs->warn(message::kChoosePictures);
        return;
    }
    if (!ws.dialogs->askYesNo(message::kAskRemove)) return;

    list.removeSelected();
    if (list.count() == 0) {
        ws.preview.clear();
        ws.label.setVisible(false);
        ws.session.currentPicture.clear();
        return;
    }
    // The entry after the one the list leaves current is shown, or the last one when none
    // follows, with its own stamp.
    const int next = list.current() + 1;
    list.setCurrent(next < list.count() ? next : list.count() - 1);
    showCurrentEntry(ws);
}

void clearList(Workspace& ws) {
    if (ws.list.count() == 0) {
        ws.dialogs->warn(message::kListEmpty);
        return;
    }
    if (!ws.dialogs->askYesNo(message::kAskClear)) return;
    ws.list.clear();
    ws.preview.clear();
    ws.session.currentPicture.clear();
    ws.label.setText(QString());
}

}  // namespace vm
