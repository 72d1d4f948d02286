#include "list/save_as.h"

#include "core/messages.h"
#include "picture/picture_types.h"
#include "stamp/export.h"

namespace vm {

void saveStampedPictureAs(Dialogs& dialogs, bool listEmpty, Dialogs::SaveChoice& last, const StampLabel& label,
                          const Preview& preview, const QString& level, KeptFromSource keep) {
    if (listEmpty) {
        dialogs.warn(message::kListEmpty);
        return;
    }
    const std::optional<Dialogs::SaveChoice> choice = dialogs.chooseSaveFile(
        {u'*' + QLatin1String(kJpegOutputExtension), u'*' + QLatin1String(kBmpOutputExtension)}, last);
    if (!choice) return;
    last = *choice;
    if (choice->type == 2)
        exportStampedBmp(choice->path, label, preview, keep);
    else
        exportStampedJpeg(choice->path, label, preview, level, keep);
}

}  // namespace vm
