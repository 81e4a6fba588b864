// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/logged_frame_print.h"

#include "logs/candump_log_writer.h"

namespace tovrin {

void PrintTo(const FrameEvent& logged, std::ostream* out) { *out << CandumpLine(logged, true); }

}  // namespace tovrin
