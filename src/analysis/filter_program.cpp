// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/filter_program.h"

#include <cmath>

#include "analysis/filter_parser.h"
#include "analysis/signal_reading.h"
#include "signals/signal_decoder.h"

namespace tovrin {
namespace {

// The mask is applied before the range. The default all-ones mask and the full range make an
// untouched test hold everywhere, and negate flips the result.
bool InWhole(const FilterTest& test, uint64_t value) {
    value &= test.mask;
    return (test.low <= value && value <= test.high) != test.negate;
}

bool InReal(const FilterTest& test, double value) {
    return (test.lowReal <= value && value <= test.highReal) != test.negate;
}

// Both the identifier and the extended flag must agree, so the standard id 0x100 is not the
// extended id 0x100.
bool IsFrameOf(const MessageDef& message, const CanFrame& frame) {
    return frame.id == message.id && frame.extended() == message.extended;
}

// An empty raw value means the frame does not carry the signal. The physical value is raw × factor
// + offset: for example, raw 100 with factor 0.5 and offset -40 gives 10.
bool SignalHolds(const FilterTest& test, const CanFrame& frame) {
    if (!IsFrameOf(*test.message, frame)) return false;
    const std::optional<uint64_t> raw = ReadSignalRaw(*test.message, *test.signal, frame);
    if (!raw) return false;
    if (test.byRawValue) return InWhole(test, *raw);
    const SignalDef& signal = *test.signal;
    return InReal(test, RawNumber(signal, *raw) * signal.factor + signal.offset);
}

// Remote frames and frames carrying fewer bytes than endByte fail. Bytes are joined big-endian:
// data[1:3] over 0x12 0x34 gives 0x1234.
bool BytesHold(const FilterTest& test, const CanFrame& frame) {
    if (frame.remote() || test.endByte > frame.carried) return false;
    uint64_t value = 0;
    for (int i = test.firstByte; i < test.endByte; ++i) value = value << 8 | frame.data[i];
    return InWhole(test, value);
}

// `dtMs` is NaN for an identifier's first frame: no range holds it.
bool Holds(const FilterTest& test, const FrameEvent& event, double dtMs) {
    const CanFrame& frame = event.frame;
    switch (test.field) {
        case FilterField::Extended:
            return frame.extended();
        case FilterField::Standard:
            return !frame.extended();
        case FilterField::Remote:
            return frame.remote();
        case FilterField::Sent:
            return event.sent;
        case FilterField::Received:
            return !event.sent;
        case FilterField::Message:
            return IsFrameOf(*test.message, frame);
        case FilterField::Id:
            return InWhole(test, frame.id);
        case FilterField::Length:
            return InWhole(test, frame.length);
        case FilterField::Bytes:
            return BytesHold(test, frame);
        case FilterField::Dt:
            // The NaN check comes first, since a negated range would otherwise make NaN hold.
            return !std::isnan(dtMs) && InReal(test, dtMs);
        case FilterField::Signal:
            return SignalHolds(test, frame);
    }
    return false;
}

}  // namespace

std::variant<FilterProgram, FilterError> FilterProgram::Compile(std::string_view expression, const DbcSet* dbc) {
    std::variant<FilterTree, FilterError> parsed = ParseFilter(expression, dbc);
    if (auto* error = std::get_if<FilterError>(&parsed)) return std::move(*error);
    return FilterProgram(std::get<FilterTree>(parsed));
}

// Emit writes each step after the steps it jumps to, so the root's first step comes last. Reversal
// maps index i to last − i and leaves ACCEPT and REJECT alone. Every jump then points forward, and
// Matches, starting at 0, always ends.
FilterProgram::FilterProgram(const FilterTree& tree) {
    // Emitted last test first, as each needs the place of what follows it; then turned round.
    Emit(tree, tree.root, ACCEPT, REJECT);
    const auto last = static_cast<int32_t>(m_steps.size() - 1);
    const auto turn = [last](int32_t index) { return index < 0 ? index : last - index; };
    std::vector<Step> steps(m_steps.rbegin(), m_steps.rend());
    for (Step& step : steps) {
        step.onTrue = turn(step.onTrue);
        step.onFalse = turn(step.onFalse);
        m_usesDt = m_usesDt || step.test.field == FilterField::Dt;
    }
    m_steps = std::move(steps);
}

// Returns the index of the first step of the node's code. Not emits nothing; it swaps the targets.
// For And, each operand's true leads to the next operand and its false to onFalse; Or is the
// mirror.
int32_t FilterProgram::Emit(const FilterTree& tree, int node, int32_t onTrue, int32_t onFalse) {
    const FilterNode& here = tree.nodes[node];
    switch (here.kind) {
        case FilterNode::Kind::Test:
            m_steps.push_back({here.test, onTrue, onFalse});
            return static_cast<int32_t>(m_steps.size() - 1);
        case FilterNode::Kind::Not:
            return Emit(tree, here.left, onFalse, onTrue);
        case FilterNode::Kind::And:
        case FilterNode::Kind::Or:
            break;
    }
    // A chain "a and b and c" leans left: walk it without recursing, last operand first.
    std::vector<int> operands;
    int at = node;
    // The loop collects right operands from last to first, then the leftmost. For "a and b and c"
    // the order is c, b, a: c gets the final onTrue, b jumps on true to c's step, and a jumps to
    // b's.
    for (; tree.nodes[at].kind == here.kind; at = tree.nodes[at].left) operands.push_back(tree.nodes[at].right);
    operands.push_back(at);
    int32_t next = here.kind == FilterNode::Kind::And ? onTrue : onFalse;
    for (const int operand : operands) {
        next =
            here.kind == FilterNode::Kind::And ? Emit(tree, operand, next, onFalse) : Emit(tree, operand, onTrue, next);
    }
    return next;
}

// Each (id, extended) pair has a slot. The first frame only records its time and returns NaN.
// After that the gap is taken in microseconds and divided by 1000 to give ms, so 10500 µs gives
// 10.5.
double FilterProgram::DtOf(const FrameEvent& event) {
    const IdSlots::Slot slot = m_slots.SlotOf(event.frame.id, event.frame.extended());
    if (slot.isNew) {
        m_lastMicros.push_back(event.epochMicros);
        return NAN;
    }
    const double dt = static_cast<double>(event.epochMicros - m_lastMicros[slot.index]) / 1e3;
    m_lastMicros[slot.index] = event.epochMicros;
    return dt;
}

bool FilterProgram::Matches(const FrameEvent& event) {
    // Times are recorded only when some step tests dt; otherwise nothing is stored.
    const double dtMs = m_usesDt ? DtOf(event) : NAN;
    int32_t at = 0;
    // Any negative index ends the walk, and it is either ACCEPT or REJECT.
    while (at >= 0) {
        const Step& step = m_steps[at];
        at = Holds(step.test, event, dtMs) ? step.onTrue : step.onFalse;
    }
    return at == ACCEPT;
}

}  // namespace tovrin
