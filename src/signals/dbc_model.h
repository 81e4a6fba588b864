// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "signals/bit_layout.h"
#include "signals/dbc_problem.h"
#include "signals/decimal_scale.h"
#include "signals/value_table.h"

namespace tovrin {

enum class ValueKind : uint8_t { Integer, Float, Double };

// Multiplexor raw values for which a signal is present, both ends included.
struct MuxRange {
    int64_t low = 0;
    int64_t high = 0;
};

struct SignalDef {
    std::string name;  // the long name where the file gives one
    // The name the file's statements refer to the signal by: the reader sets it; in a
    // signal made by a program it may stay empty and the writer makes one from name.
    std::string symbol;
    uint32_t startBit = 0;
    uint32_t length = 0;
    ByteOrder order = ByteOrder::Intel;
    bool isSigned = false;
    ValueKind kind = ValueKind::Integer;
    double factor = 1;
    double offset = 0;
    DecimalScale scale;  // of factor and offset, made by the reader
    double minimum = 0;  // as written; values are never clamped to them
    double maximum = 0;
    std::string unit;
    std::vector<std::string> receivers;
    std::string comment;
    ValueTable values;
    size_t line = 0;

    // None when the bits cannot be read from a frame of this message: never present.
    std::optional<BitLayout> layout;

    bool isMultiplexor = false;
    // Index in the message's signalDefs of the multiplexor that selects this signal, which
    // always comes earlier in that list; -1 for a signal in every frame.
    int selector = -1;
    std::vector<MuxRange> selectedBy;  // the selector's raw values that bring this signal
};

struct MessageDef {
    uint32_t id = 0;  // without the extended flag
    bool extended = false;
    std::string name;    // the long name where the file gives one
    std::string symbol;  // as SignalDef::symbol
    uint32_t length = 0;
    std::string sender;
    std::string comment;
    uint32_t cycleTimeMs = 0;  // 0: not sent cyclically
    // A J1939 parameter group (VFrameFormat J1939PG): frames of its PGN are its own,
    // whatever their priority, source and destination.
    bool j1939 = false;
    // In file order, except that a multiplexor written after the signals it selects is
    // moved before them, so one pass in this order can decode a frame.
    std::vector<SignalDef> signalDefs;  // not "signals": that word is a macro where Qt is used
};

// One DBC file as read. Messages keep their addresses as long as the database lives.
struct DbcDatabase {
    std::string file;
    std::vector<std::string> nodes;  // of BU_, in file order
    std::vector<MessageDef> messages;
    std::vector<DbcProblem> problems;
};

}  // namespace tovrin
