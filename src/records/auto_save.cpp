// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/auto_save.h"

#include <filesystem>

namespace tovrin {

// Start is Begin with the whole list; it differs from Roll only in that it never drops the rows
// for a text file.
RecordFileResult AutoSaveFile::Start(RecordFormat format, const LocalTime& time, const TrafficList& list,
                                     bool english) {
    return Begin(format, time, list, english);
}

RecordFileResult AutoSaveFile::Roll(RecordFormat format, const LocalTime& time, const TrafficList& list, bool english) {
    // A text file gets an empty list, so the new file holds only its header; the rows written
    // before the wrap stay in the previous file.
    if (format == RecordFormat::Text) return Begin(format, time, TrafficList{}, english);
    return Begin(format, time, list, english);
}

RecordFileResult AutoSaveFile::Append(const TrafficRecord& row) {
    // `writer_` is null until the first Begin, so a default result is returned and the row is
    // written nowhere.
    if (!writer_) return {};
    return writer_->Append(row);
}

RecordFileResult AutoSaveFile::Begin(RecordFormat format, const LocalTime& time, const TrafficList& rows,
                                     bool english) {
    // Paths are joined from the directory and the bare name, so `fileName_` keeps no directory
    // part.
    const auto pathOf = [this](const std::string& name) { return (std::filesystem::path(directory_) / name).string(); };
    fileName_ = namer_.Next(time, format, [&](const std::string& name) {
        // An error while checking existence is swallowed; `exists` then reports false, so that
        // name counts as free.
        std::error_code ignored;
        return std::filesystem::exists(pathOf(name), ignored);
    });
    // Assigning the new writer destroys the previous file's writer, so later rows go to the new
    // file only.
    writer_ = MakeRecordWriter(format, pathOf(fileName_), english);
    return writer_->Create(rows);
}

}  // namespace tovrin
