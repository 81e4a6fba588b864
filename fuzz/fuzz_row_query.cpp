// SPDX-License-Identifier: GPL-3.0-or-later
// The traffic list's search is typed by hand: any text is either whole hex bytes, found
// in a row's data without reading past its carried bytes, or an expression that
// compiles or fails with a column within the text.
#include <cstdint>
#include <string_view>
#include <variant>

#include "app/row_query.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto bytes = tovrin::ReadHexBytes(text); bytes && (bytes->empty() || bytes->size() * 2 > size))
        __builtin_trap();
    auto query = tovrin::RowQuery::Read(text, nullptr);
    if (auto* error = std::get_if<tovrin::FilterError>(&query)) {
        if (error->column < 1 || static_cast<size_t>(error->column) > size + 1) __builtin_trap();
        return 0;
    }
    tovrin::CanFrame frame;
    frame.id = 0x123;
    frame.length = frame.carried = static_cast<uint8_t>(size < 8 ? size : 8);
    for (size_t i = 0; i < frame.carried; ++i) frame.data[i] = data[i];
    tovrin::TrafficRecord row(frame, tovrin::Direction::Receive, tovrin::LocalTime{}, true);
    std::get<tovrin::RowQuery>(query).Matches(row);
    return 0;
}
