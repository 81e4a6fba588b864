// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/filter_error.h"
#include "analysis/filter_tree.h"
#include "analysis/id_slots.h"
#include "frame/frame_event.h"
#include "signals/dbc_set.h"

namespace tovrin {

// A filter expression made ready to test frames fast: its tests in one flat list,
// each naming the test that comes next when it holds and when it does not, so that
// and/or stop as soon as the answer is known. A test of a value the frame does not
// have (a byte beyond those it carries, a signal its multiplexor leaves out, dt of an
// identifier's first frame) does not hold.
class FilterProgram {
public:
    // Parses (see ParseFilter) and compiles. Messages and signals point into `dbc`,
    // which must outlive the program.
    static std::variant<FilterProgram, FilterError> Compile(std::string_view expression, const DbcSet* dbc);
    explicit FilterProgram(const FilterTree& tree);

    // Whether the frame passes. With dt in the expression the program keeps the time of
    // each identifier's frame before, so every frame of the stream, in order, must come
    // through here.
    bool Matches(const FrameEvent& event);

private:
    static constexpr int32_t ACCEPT = -1;
    static constexpr int32_t REJECT = -2;
    struct Step {
        FilterTest test;
        int32_t onTrue;
        int32_t onFalse;
    };

    int32_t Emit(const FilterTree& tree, int node, int32_t onTrue, int32_t onFalse);
    double DtOf(const FrameEvent& event);

    std::vector<Step> m_steps;  // in the order they are tried, the first first
    bool m_usesDt = false;
    IdSlots m_slots;
    std::vector<int64_t> m_lastMicros;  // by slot
};

}  // namespace tovrin
