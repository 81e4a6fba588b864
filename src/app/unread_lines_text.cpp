// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/unread_lines_text.h"

namespace tovrin {

// Each problem the reader kept gets its own line. Unread lines beyond those get one summary line:
// 7 unread with 5 kept adds "path: 2 more lines could not be read".
std::string UnreadLinesText(const std::string& path, const BusLog& log, bool english) {
    std::string text;
    for (const std::string& problem : log.problems) text += problem + "\n";
    if (log.unreadLines > log.problems.size()) {
        const std::string more = std::to_string(log.unreadLines - log.problems.size());
        text += english ? path + ": " + more + " more lines could not be read\n"
                        : path + "：另有 " + more + " 行无法读取\n";
    }
    return text;
}

}  // namespace tovrin
