#include "stamp/refresh_stamp.h"

#include "stamp/file_time.h"
#include "stamp/regional_format.h"
#include "stamp/stamp_text.h"

namespace vm {

void RefreshStamp(const SessionState& session, StampLabel& label) {
    label.setText(ComposeStampText(session.Date, session.Text, FileTime(session.CurrentPicture),
                                   CurrentRegionalFormat()));
}

}  // namespace vm
