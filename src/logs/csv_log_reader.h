// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "logs/csv_columns.h"
#include "logs/log_line_reader.h"

namespace tovrin {

// A CSV log as Tovrin writes it: the header line first, its columns found by name,
// then one row per frame. Files from before the "Remote" column read as well: there a
// row with a length and no data bytes was a remote frame; so do files without "Dir"
// (received frames) and rows whose unused data cells hold 00.
class CsvLogReader final : public LogLineReader {
public:
    LineRead Read(std::string_view line) override;

private:
    // Where each column is in a row; Dir, Bus and Remote may be missing.
    struct Columns {
        std::array<std::optional<size_t>, CSV_COLUMNS.size()> at;
        size_t needed;  // cells a row must have
    };

    LineRead ReadHeader(std::string_view line);
    LineRead ReadRow(std::span<const std::string_view> cells) const;

    bool m_headerSeen = false;
    std::optional<Columns> m_columns;       // nothing after a header it could not read
    std::vector<std::string_view> m_cells;  // kept from line to line
};

}  // namespace tovrin
