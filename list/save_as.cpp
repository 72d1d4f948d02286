/*
 * Saves the shown picture with its stamp under a chosen name, gathering the recipe from the
 * session, the label's font and the stamp's place in the window.
 */
#include "list/save_as.h"

#include "core/messages.h"
#include "picture/picture_types.h"
#include "stamp/stamp_picture.h"

namespace vm {

QString saveStampedPictureAs(Workspace& ws, Dialogs::SaveChoice& last) {
    if (ws.list.count() == 0) {
        ws.dialogs->warn(message::kListEmpty);
        return {};
    }
    const std::optional<Dialogs::SaveChoice> choice = ws.dialogs->chooseSaveFile(
        {u'*' + QLatin1String(kJpegOutputExtension), u'*' + QLatin1String(kBmpOutputExtension)}, last);
    if (!choice) return {};
    // Stored before the stamping, so the choice is remembered even when stampPicture throws; a
    // cancelled dialog leaves the earlier one.
    last = *choice;
    const StampRecipe recipe =
        recipeFromSession(ws.session, ws.regionalFormat, ws.label.font(), ws.placement.placeShown());
    const StampedPicture stamped = stampPicture(ws.session.currentPicture, recipe, choice->path,
                                                choice->type == 2 ? OutputKind::Bmp : OutputKind::Jpeg, ws.preview);
    if (!stamped.remark.isEmpty()) ws.dialogs->warn(stamped.remark);
    return stamped.encodedWhole;
}

}  // namespace vm
