#pragma once

#include "core/dialogs.h"
#include "stamp/export.h"
#include "stamp/preview.h"
#include "stamp/stamp_label.h"

namespace vm {

// The "Cохранить как..." command: asks for a name and a type (1 = JPEG, 2 = BMP) and writes
// the stamped picture. The type alone decides the format and the extension. The choice
// confirmed last is remembered in `last` for the next time. Export errors are thrown.
void saveStampedPictureAs(Dialogs& dialogs, bool listEmpty, Dialogs::SaveChoice& last, const StampLabel& label,
                          const Preview& preview, const QString& level, KeptFromSource keep = {});

}  // namespace vm
