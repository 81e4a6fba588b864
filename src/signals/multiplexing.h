// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "signals/dbc_model.h"
#include "signals/dbc_problem.h"

namespace tovrin {

// What the file says about how one signal is selected.
struct MuxDeclaration {
    std::optional<int64_t> selectValue;  // "m3": present when the multiplexor reads 3
    std::string selectorName;            // SG_MUL_VAL_: the multiplexor by name, empty if none
    std::vector<MuxRange> ranges;        // SG_MUL_VAL_: the values that select the signal
};

// Gives each multiplexed signal its multiplexor and value ranges, and moves every
// multiplexor before the signals it selects, wherever the file wrote it. Plain "mN"
// signals belong to the message's one multiplexor that nothing selects; SG_MUL_VAL_
// names the multiplexor outright. A signal whose multiplexor is missing, ambiguous or
// part of a ring is reported and never decoded. `declarations` runs parallel to the
// message's signals as read.
void LinkMultiplexing(MessageDef& message, std::span<const MuxDeclaration> declarations, DbcProblemList& problems);

}  // namespace tovrin
