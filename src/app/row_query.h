// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/filter_program.h"
#include "records/traffic_record.h"
#include "signals/dbc_set.h"

namespace tovrin {

// What the traffic view's search looks for: plain hex bytes ("11 22 AB", "1122AB"),
// found anywhere in a row's data, or else a filter expression. Text that reads as
// hex bytes is taken as bytes, even where a DBC message has such a name.
class RowQuery {
public:
    static std::variant<RowQuery, FilterError> Read(std::string_view text, const DbcSet* dbc);

    bool Matches(const TrafficRecord& row);

private:
    std::vector<uint8_t> m_bytes;
    std::optional<FilterProgram> m_program;
};

// "11 22 AB" or "1122ab" as bytes; nothing when the text is not whole bytes in hex.
std::optional<std::vector<uint8_t>> ReadHexBytes(std::string_view text);

}  // namespace tovrin
