#pragma once

#include "core/dialogs.h"
#include "list/workspace.h"

namespace vm {

// The "Cохранить как..." command: asks for a name and a type (1 = JPEG, 2 = BMP) and writes the
// picture shown, stamped as the window shows it. The type alone decides the format and the
// extension. The choice confirmed last is remembered in `last` for the next time. A picture
// that cannot be read or written throws its error; an output that did not get the source's
// file time it was to keep is written, and the user is warned. Returns why a JPEG that was to
// keep its source's blocks was encoded whole (message::encodedWhole), for the status bar, or
// nothing.
QString saveStampedPictureAs(Workspace& ws, Dialogs::SaveChoice& last);

}  // namespace vm
