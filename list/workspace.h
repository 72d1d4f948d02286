#pragma once

#include "core/dialogs.h"
#include "core/session_state.h"
#include "list/picture_list.h"
#include "stamp/preview.h"
#include "stamp/stamp_font.h"
#include "stamp/stamp_label.h"

#include <QString>

namespace vm {

// What the commands work on: the session record and the parts of the main window that hold
// state of their own. The main window owns one and draws it; tests build one without a window.
struct Workspace {
    SessionState session;
    PictureList list;
    Preview preview;
    StampLabel label;                          // the stamp, over the preview
    StampFont dialogFont = StampFont::design();  // the font the font dialog opens with
    QString lastListPath;                      // the path last read from the list
    Dialogs* dialogs = nullptr;
};

}  // namespace vm
