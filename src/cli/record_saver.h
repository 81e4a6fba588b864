// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "logs/log_formats.h"
#include "records/record_files.h"
#include "records/record_format.h"
#include "records/traffic_list.h"

namespace tovrin::cli {

// What a file name's extension asks --save for, case ignored: a record file (.txt), a
// workbook (.xls), or a log in a format that grows a frame at a time (.log, .asc,
// .csv, .trc, .pcap, .pcapng). Throws UsageError for any other name.
struct SaveFormat {
    std::optional<RecordFormat> record;   // .txt or .xls
    const LogWriteFormat* log = nullptr;  // the others
};
SaveFormat SaveFormatOf(std::string_view path);

// The file monitor --save writes beside its output. Text formats grow by a line per
// frame; a workbook cannot grow in place, so it keeps its rows and is written anew
// now and then, not once per frame.
class RecordSaver {
public:
    // Creates the file. UsageError as SaveFormatOf, CommandFailure when the file
    // cannot be written.
    explicit RecordSaver(std::string path);

    void Add(const TrafficRecord& row);  // CommandFailure when the file cannot be written
    // A workbook with new rows is written when it was last written a while ago
    // (Flush) or in any case (Finish).
    void Flush();
    void Finish();

private:
    void WriteSheet();
    void Check(const RecordFileResult& result);

    std::string m_path;
    bool m_workbook;
    std::unique_ptr<RecordWriter> m_writer;
    TrafficList m_sheetRows;
    bool m_sheetChanged = false;
    std::chrono::steady_clock::time_point m_sheetWritten;
    bool m_sheetFullTold = false;
};

}  // namespace tovrin::cli
