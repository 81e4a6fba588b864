// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/record_saver.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "cli/cli_error.h"
#include "records/log_file_writer.h"
#include "records/xls_writer.h"

namespace tovrin::cli {
namespace {

struct NamedFormat {
    std::string_view extension;
    RecordFormat format;
};

// Checked before the log formats. Only the path's letters are lowered when comparing, so these
// extensions must stay lowercase.
constexpr std::array<NamedFormat, 2> RECORD_FORMATS{{{".txt", RecordFormat::Text}, {".xls", RecordFormat::Workbook}}};

// One row fewer than XLS_MAX_ROWS holds frames.
constexpr int SHEET_DATA_ROWS = XLS_MAX_ROWS - 1;
// A full sheet takes a while to write; the monitor must not fall behind the bus.
constexpr auto SHEET_REWRITE_PERIOD = std::chrono::seconds(1);

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

SaveFormat SaveFormatOf(std::string_view path) {
    for (const NamedFormat& named : RECORD_FORMATS) {
        // The name must be longer than the extension, so ".txt" alone is refused.
        if (path.size() <= named.extension.size()) continue;
        const std::string_view end = path.substr(path.size() - named.extension.size());
        // "LOG.TXT" matches ".txt", because each path character is lowered before the comparison.
        if (std::equal(end.begin(), end.end(), named.extension.begin(), [](char a, char b) { return Lower(a) == b; }))
            return {named.format, nullptr};
    }
    // A log grows a frame at a time and is whole after each: not through gzip, not BLF.
    const LogWriteFormat* log = NamesGzip(path) ? nullptr : LogWriteFormatForPath(path);
    // Only log formats with a text writer are taken; any other name falls to the UsageError.
    if (log && log->text) return {std::nullopt, log};
    throw UsageError("--save needs a name ending in .txt, .xls, .log, .asc, .csv, .trc, .pcap or .pcapng, not \"" +
                     std::string(path) + "\"");
}

RecordSaver::RecordSaver(std::string path) : m_path(std::move(path)) {
    const SaveFormat format = SaveFormatOf(m_path);
    m_workbook = format.record == RecordFormat::Workbook;
    m_writer = format.record ? MakeRecordWriter(*format.record, m_path, true)
                             : std::make_unique<LogFileWriter>(m_path, format.log->text());
    // Creating the empty file at once makes an unwritable path fail before any frame comes.
    Check(m_writer->Create(TrafficList{}));
}

void RecordSaver::Add(const TrafficRecord& row) {
    if (!m_workbook) {
        Check(m_writer->Append(row));
    } else if (m_sheetRows.size() < SHEET_DATA_ROWS) {
        m_sheetRows.ReplaceAt(m_sheetRows.size(), row);
        m_sheetChanged = true;
    } else if (!m_sheetFullTold) {
        m_sheetFullTold = true;
        std::fprintf(stderr, "tovrin-cli: %s: the sheet is full; later frames are not saved\n", m_path.c_str());
    }
}

void RecordSaver::Flush() {
    // m_sheetWritten starts at the clock's epoch, so the first Flush writes the sheet if it has
    // changed.
    if (std::chrono::steady_clock::now() - m_sheetWritten >= SHEET_REWRITE_PERIOD) WriteSheet();
}

void RecordSaver::Finish() { WriteSheet(); }

void RecordSaver::WriteSheet() {
    if (!m_sheetChanged) return;
    m_sheetChanged = false;
    m_sheetWritten = std::chrono::steady_clock::now();
    // Create rewrites the whole sheet from every kept row each time.
    Check(m_writer->Create(m_sheetRows));
}

void RecordSaver::Check(const RecordFileResult& result) {
    // An empty error means the write succeeded.
    if (!result.error.empty()) throw CommandFailure(result.error);
}

}  // namespace tovrin::cli
