// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "cli/arguments.h"
#include "frame/can_frame.h"

namespace tovrin::cli {

// The frame "send --dbc FILE MESSAGE SIGNAL=VALUE..." names: the message found by name
// in the DBC files, each named signal set to a physical value or one of its value-table
// texts, every other signal raw 0. Throws UsageError for a word that is not
// SIGNAL=VALUE, a message or signal the files do not have, or a value the signal cannot
// hold; CommandFailure when no DBC file gives a message.
CanFrame DbcFrameArgument(const Arguments& args);

}  // namespace tovrin::cli
