#pragma once

#include "core/dialogs.h"
#include "core/session_state.h"
#include "list/picture_list.h"
#include "stamp/placement.h"
#include "stamp/preview.h"
#include "stamp/regional_format.h"
#include "stamp/stamp_font.h"
#include "stamp/stamp_label.h"

#include <QLocale>
#include <QString>

namespace vm {

// What the commands work on: the session's choices and the parts of the main window that hold
// state of their own. The main window owns one and draws it; tests build one without a window.
struct Workspace {
    QString programFolder;  // the executable's folder, where settings.ini and list.txt live
    SessionState session;
    // The desktop's date and time conventions; the main window reads them again when the
    // desktop announces a change.
    RegionalFormat regionalFormat = RegionalFormat::fromLocale(QLocale::system());
    PictureList list;
    Preview preview;
    StampLabel label;  // the stamp, over the preview
    StampPlacement placement{label, preview};
    StampFont dialogFont = StampFont::standard();  // the font the font dialog opens with
    QString lastListPath;                          // the path last read from the list
    Dialogs* dialogs = nullptr;
};

}  // namespace vm
