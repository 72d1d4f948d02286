#include "stamp/refresh_stamp.h"

#include "stamp/file_time.h"
#include "stamp/regional_format.h"
#include "stamp/stamp_text.h"

namespace vm {

void refreshStamp(const SessionState& session, const RegionalFormat& format, StampLabel& label) {
    label.setText(composeStampText(session.date, session.text, fileTime(session.currentPicture), format));
}

}  // namespace vm
