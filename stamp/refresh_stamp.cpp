/*
 * Reads the picture's date once for three uses: its time goes into the composed text, its
 * missing-capture flag to the label, and the whole to the caller.
 */
#include "stamp/refresh_stamp.h"

#include "stamp/regional_format.h"
#include "stamp/stamp_date.h"
#include "stamp/stamp_recipe.h"
#include "stamp/stamp_text.h"

namespace vm {

StampDate refreshStamp(const SessionState& session, const RegionalFormat& format, StampLabel& label) {
    StampDate date = stampDate(session.currentPicture, session.dateSource);
    label.setText(composeStampText(dateFormatOf(session.date), session.text, date.time, format));
    label.setCaptureDateMissing(date.captureDateMissing);
    return date;
}

}  // namespace vm
