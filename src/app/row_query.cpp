// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/row_query.h"

#include <algorithm>

#include "records/logged_record.h"

namespace tovrin {
namespace {

// Any character other than 0-9, a-f or A-F gives -1, which fails the whole read.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadHexBytes(std::string_view text) {
    std::vector<uint8_t> bytes;
    size_t i = 0;
    while (i < text.size()) {
        // Spaces are skipped anywhere, so " 11 22AB " reads. Tabs are not skipped and fail as
        // non-hex digits.
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // A byte is two digits together: "1 2" is no byte.
        if (i + 1 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "AB" gives a high digit of 10 and a low digit of 11, so 10<<4|11 is 0xAB.
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
        i += 2;
    }
    // Empty or all-space text gives no bytes, so Read passes it to the filter compiler instead.
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::variant<RowQuery, FilterError> RowQuery::Read(std::string_view text, const DbcSet* dbc) {
    RowQuery query;
    if (std::optional<std::vector<uint8_t>> bytes = ReadHexBytes(text)) {
        query.m_bytes = std::move(*bytes);
        return query;
    }
    std::variant<FilterProgram, FilterError> compiled = FilterProgram::Compile(text, dbc);
    // A compile error is returned as it is, and no query is made.
    if (auto* error = std::get_if<FilterError>(&compiled)) return std::move(*error);
    query.m_program = std::move(std::get<FilterProgram>(compiled));
    return query;
}

bool RowQuery::Matches(const TrafficRecord& row) {
    const FrameEvent event = FrameEventOf(row);
    // Read sets either the program or the bytes, never both, so a set program decides alone.
    if (m_program) return m_program->Matches(event);
    // Only the first `carried` bytes are searched, so bytes beyond the frame's length never match.
    const auto data = event.frame.data.begin(), end = data + event.frame.carried;
    // The query must appear as one consecutive run: data 00 11 22 33 matches "11 22" but not "11
    // 33".
    return std::search(data, end, m_bytes.begin(), m_bytes.end()) != end;
}

}  // namespace tovrin
