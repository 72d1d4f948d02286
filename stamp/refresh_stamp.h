#pragma once

#include "core/session_state.h"
#include "stamp/regional_format.h"
#include "stamp/stamp_date.h"
#include "stamp/stamp_label.h"

namespace vm {

// Recomposes the stamp text from the current picture's time (stampDate), the date format and the
// inscription, and gives it to the label with whether the capture date was missing. Never fails; moves nothing.
// Returns the date it used, so that a caller that must have one need not read it again.
StampDate refreshStamp(const SessionState& session, const RegionalFormat& format, StampLabel& label);

}  // namespace vm
