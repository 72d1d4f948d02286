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

    if (list.count() == 1) {
        list.removeSelected();
        ws.preview.clear();
        ws.label.setVisible(false);
        ws.session.currentPicture.clear();
        return;
    }
    list.removeSelected();
    ws.preview.clear();
    // The entry after the one the list leaves current is shown; the stamp and CurrentPicture
    // stay as they were.
    const int next = list.current() + 1;
    if (next < 0 || next >= list.count()) return;
    list.setCurrent(next);
    try {
        ws.preview.load(list.at(next), ws.session.upright);
    } catch (const std::exception&) {
        // The entry is current; an unreadable picture leaves the preview empty.
    }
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
