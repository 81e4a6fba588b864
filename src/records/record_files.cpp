// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/record_files.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "logs/log_formats.h"
#include "records/log_file_writer.h"
#include "records/open_file.h"
#include "records/record_text_file.h"
#include "records/xls_writer.h"

namespace tovrin {
namespace {

class TextRecordWriter final : public RecordWriter {
public:
    TextRecordWriter(std::string path, bool english) : file_(std::move(path)), english_(english) {}

    // Written a piece at a time: a million rows as one string would take 100 MB more.
    RecordFileResult Create(const TrafficList& rows) override {
        // The header goes out first through Replace; if it fails, the loop condition skips every
        // row.
        std::string error = file_.Replace(RecordHeaderLine(english_));
        std::string piece;
        for (int i = 0; error.empty() && i < rows.size(); ++i) {
            piece += RecordLine(rows.row(i));
            // A piece is written once it reaches 1 MiB or at the last row, so about 3 MB of lines
            // take about three writes.
            if (piece.size() < kPieceBytes && i + 1 < rows.size()) continue;
            error = file_.Append(piece);
            piece.clear();
        }
        return {error};
    }

    // One write per row through the file kept open between calls.
    RecordFileResult Append(const TrafficRecord& row) override { return {file_.Append(RecordLine(row))}; }

private:
    static constexpr size_t kPieceBytes = 1 << 20;
    OpenFile file_;
    bool english_;
};

// A workbook cannot grow in place, so it is written anew with every row so far.
class WorkbookRecordWriter final : public RecordWriter {
public:
    WorkbookRecordWriter(std::string path, bool english)
        : path_(std::move(path)), header_(WorkbookColumnNames(english)) {}

    RecordFileResult Create(const TrafficList& rows) override {
        // Create drops the rows of any earlier file, because every write rebuilds the workbook
        // from rows_.
        rows_.clear();
        // Rows past the sheet's capacity are not kept.
        const int kept = std::min(rows.size(), kMaxDataRows);
        for (int i = 0; i < kept; ++i) rows_.push_back(rows.row(i).Texts());
        RecordFileResult result = Write();
        result.sheetFull = rows.size() > kept;
        // The caller learns how many rows the list had, so it can tell how many were left out.
        if (result.sheetFull) result.listRows = rows.size();
        return result;
    }

    RecordFileResult Append(const TrafficRecord& row) override {
        // Once the sheet is full, nothing is written and the result reports sheetFull with no
        // error.
        if (static_cast<int>(rows_.size()) >= kMaxDataRows) return {{}, true};
        rows_.push_back(row.Texts());
        // Every append rewrites the whole workbook, so each write costs more as rows are kept.
        return Write();
    }

private:
    // One sheet row goes to the column names.
    static constexpr int kMaxDataRows = XLS_MAX_ROWS - 1;

    RecordFileResult Write() const {
        // Cells are read by row and column straight from the stored texts.
        const auto cell = [this](int r, int c) -> std::string_view {
            return rows_[static_cast<size_t>(r)][static_cast<size_t>(c)];
        };
        const WorkbookResult written =
            WriteWorkbook(path_, WORKBOOK_SHEET_NAME, header_, static_cast<int>(rows_.size()), cell);
        // The workbook writer's error and full flag are passed on as they are.
        return {written.error, written.sheetFull};
    }

    std::string path_;
    std::array<std::string, TRAFFIC_COLUMN_COUNT> header_;
    std::vector<std::array<std::string, TRAFFIC_COLUMN_COUNT>> rows_;
};

// A bus log in a format of the registry every log writer comes from.
std::unique_ptr<RecordWriter> LogRecordWriter(std::string path, std::string_view formatName) {
    // The format is looked up by name and used at once, so each name passed here must be in the
    // registry.
    return std::make_unique<LogFileWriter>(std::move(path), FindLogWriteFormat(formatName)->text());
}

}  // namespace

std::unique_ptr<RecordWriter> MakeRecordWriter(RecordFormat format, std::string path, bool english) {
    switch (format) {
        case RecordFormat::Text:
            return std::make_unique<TextRecordWriter>(std::move(path), english);
        case RecordFormat::Workbook:
            return std::make_unique<WorkbookRecordWriter>(std::move(path), english);
        case RecordFormat::CandumpLog:
            return LogRecordWriter(std::move(path), "candump");
        case RecordFormat::CandumpLogWithDirection:
            return LogRecordWriter(std::move(path), "candump-direction");
        case RecordFormat::AscLog:
            return LogRecordWriter(std::move(path), "asc");
        case RecordFormat::CsvLog:
            return LogRecordWriter(std::move(path), "csv");
    }
    // A value outside the listed formats yields no writer.
    return nullptr;
}

// Both arrays are built once, on first use, and the returned reference stays valid for the rest of
// the program.
const std::array<std::string, TRAFFIC_COLUMN_COUNT>& WorkbookColumnNames(bool english) {
    static const std::array<std::string, TRAFFIC_COLUMN_COUNT> kEnglish = {
        "No", "Direction", "Time_Scale", "Frame_Type", "Frame_Format", "Frame_ID", "Data_Length", "Data"};
    static const std::array<std::string, TRAFFIC_COLUMN_COUNT> kChinese = {"序号",   "传输方向", "时间标识", "帧类型",
                                                                           "帧格式", "帧ID",     "数据长度", "数据"};
    return english ? kEnglish : kChinese;
}

}  // namespace tovrin
