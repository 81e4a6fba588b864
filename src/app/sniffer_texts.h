// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>

#include "app/workspace_texts.h"

namespace tovrin {

namespace workspace_text {
inline constexpr WorkspaceText SNIFFER{"嗅探", "Sniffer"};
}

// Every text of the Sniffer view. Texts with %1, %2 … take arguments in that order.
enum class SnifferText {
    FilterPlaceholder,
    FilterName,
    FilterError,  // %1 what is wrong
    OrderName,
    ById,
    ByRate,
    NotchAll,
    NotchAllName,
    ClearNotches,
    ClearNotchesName,
    Clear,
    ClearName,
    TableName,
    Status,  // %1 identifiers shown, %2 seen
    Keys,
    HeatMapName,
    HeatMapTitle,  // %1 identifier, %2 frames
    HeatCell,      // %1 bit, %2 changes, %3 share of ones in per cent
};

const char* SnifferTextFor(SnifferText text, bool english);

// The table's columns: identifier, length, bytes, count, rate, cycle time.
std::span<const WorkspaceText> SnifferTableHeadings();

}  // namespace tovrin
