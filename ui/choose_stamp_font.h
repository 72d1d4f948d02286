#pragma once

#include "core/dialogs.h"
#include "list/workspace.h"

namespace vm {

// Opens the font dialog on the font dialog's font. Confirmed, the stamp takes the chosen font
// whole and the session keeps its face, size and colour; the font dialog opens with it next
// time. Cancelled, nothing changes. The stamp's text and place stay as they are.
void chooseStampFont(Workspace& ws);

// A stamp font as the font dialog shows it, its pixel height taken back to points.
Dialogs::FontChoice fontChoiceOf(const StampFont& font);

}  // namespace vm
