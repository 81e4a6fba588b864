// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "signals/dbc_model.h"

namespace tovrin {

// What one test of an expression reads from a frame.
enum class FilterField : uint8_t {
    Extended,  // the flags: true or false by themselves
    Standard,
    Remote,
    Sent,
    Received,
    Message,  // the frame is the message's
    Id,       // the numbers: compared with a range
    Length,
    Bytes,   // data[first:end] as one big-endian number
    Dt,      // ms since the frame before of the same identifier
    Signal,  // a signal's physical value, or its raw value when compared with a text
};

// One test, every comparison brought to one form: the value, masked, lies within
// [low, high] (or, for dt and physical values, [lowReal, highReal]), the answer
// inverted by `negate`. A range with low above high holds nothing.
struct FilterTest {
    FilterField field = FilterField::Extended;
    uint8_t firstByte = 0;
    uint8_t endByte = 0;
    bool negate = false;
    bool byRawValue = false;  // a signal compared with one of its value texts
    uint64_t mask = ~uint64_t{0};
    uint64_t low = 0;
    uint64_t high = ~uint64_t{0};
    double lowReal = -std::numeric_limits<double>::infinity();
    double highReal = std::numeric_limits<double>::infinity();
    const MessageDef* message = nullptr;
    const SignalDef* signal = nullptr;
};

// An expression as parsed: tests joined by and, or and not.
struct FilterNode {
    enum class Kind : uint8_t { Test, And, Or, Not };
    Kind kind = Kind::Test;
    int left = -1;  // nodes by index; Not has only `left`
    int right = -1;
    FilterTest test;
};

struct FilterTree {
    std::vector<FilterNode> nodes;
    int root = -1;
};

}  // namespace tovrin
