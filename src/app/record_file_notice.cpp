// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/record_file_notice.h"

#include "records/xls_writer.h"

namespace tovrin {
namespace {

// A list written whole names the rows that were saved and those that were not.
std::string SheetFullNotice(int listRows, const std::string& fileName, bool english) {
    // A full sheet holds one record fewer than XLS_MAX_ROWS.
    const int kept = XLS_MAX_ROWS - 1;
    const std::string keptText = std::to_string(kept);
    // A list no longer than what the sheet holds gets the short notice.
    if (listRows <= kept) {
        if (english) return "The sheet of " + fileName + " is full: it holds the first " + keptText + " records only.";
        return fileName + " 的工作表已满：只保存了前 " + keptText + " 条记录。";
    }
    const std::string all = std::to_string(listRows);
    const std::string firstLeft = std::to_string(kept + 1);
    // Names both ranges. For example, listRows = kept + 10 tells that rows 1 to kept were saved
    // and rows kept + 1 to kept + 10 were not.
    if (english)
        return "The sheet of " + fileName + " is full: it holds rows 1 to " + keptText + " of the " + all +
               " in the list; rows " + firstLeft + " to " + all + " were not saved.";
    return fileName + " 的工作表已满：只保存了列表 " + all + " 行中的第 1 至 " + keptText + " 行，第 " + firstLeft +
           " 至 " + all + " 行未保存。";
}

}  // namespace

// A write error takes precedence and its text is appended after the heading. A full sheet comes
// next. A file with neither gets nullopt.
std::optional<std::string> RecordFileNotice(const RecordFileResult& result, const std::string& fileName, bool english) {
    if (!result.error.empty()) {
        return (english ? "The record file could not be written:\n" : "记录文件无法写入：\n") + result.error;
    }
    if (result.sheetFull) return SheetFullNotice(result.listRows, fileName, english);
    return std::nullopt;
}

}  // namespace tovrin
