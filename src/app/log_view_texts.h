// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "app/workspace_texts.h"

namespace tovrin {

// The Log view's dock title.
inline constexpr WorkspaceText LOG_VIEW_TITLE{"日志", "Log"};

// Every text of the Log view and of Open log…'s dialog. Texts with %1, %2 … take
// arguments in that order.
enum class LogViewText {
    NoLog,
    Reading,     // %1 file name, %2 frames
    Copying,     // %1 file name, %2 frames
    Indexed,     // %1 file name, %2 frames
    Cancelled,   // %1 file name, %2 frames
    Unread,      // %1 lines
    CannotOpen,  // %1 why
    NoFrames,    // %1 file name
    Cancel,
    GoToLabel,
    GoToName,
    GoToPlaceholder,
    GoToBad,
    NoFrameAfter,  // %1 the time typed
    Replay,
    ProgressName,
    TableName,
    ScrollName,
    OpenLogTitle,
    BusLogs,
    AllFiles,
};

const char* LogViewTextFor(LogViewText text, bool english);

}  // namespace tovrin
