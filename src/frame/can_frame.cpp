// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/can_frame.h"

namespace tovrin {

// Any format other than Extended gets the standard text, just as IdentifierMax gives it the
// standard limit.
const char* IdentifierTooLargeText(FrameFormat format) {
    return format == FrameFormat::Extended ? "an extended identifier is at most 1FFFFFFF"
                                           : "a standard identifier is at most 7FF";
}

}  // namespace tovrin
