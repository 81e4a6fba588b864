// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logs/bus_log.h"
#include "logs/byte_input.h"
#include "logs/file_input.h"
#include "logs/file_output.h"
#include "logs/log_reader.h"
#include "logs/log_text.h"
#include "logs/log_writer.h"

namespace tovrin {

// Every log format Tovrin reads and writes, in one place: the commands and the window
// pick readers by a file's content and writers by a file's name through it.

// The reader of a format; `name` stands for the file in problems.
std::unique_ptr<LogReader> MakeLogReader(LogFormat format, ByteInput& in, std::string name, BusLog& report);

// The extensions the readers' files are known by (".log", ".asc", ...), for file dialogs;
// each may also end in ".gz".
std::vector<std::string_view> LogReadExtensions();

// The format the first bytes of a log show (after inflating a gzip file), else the
// one the name's extension names (".gz" left aside); nothing when neither tells.
std::optional<LogFormat> LogFormatOf(std::string_view path, std::string_view head);

// What a written format keeps of a frame beyond its identifier, bytes and time.
struct LogHolds {
    bool direction;
    bool channel;
    bool micros;  // times to the microsecond
};

struct LogWriteFormat {
    std::string_view name;       // as --format names it
    std::string_view extension;  // the name a file of it ends in
    LogHolds holds;
    // Its lines, frame by frame; nothing for a format completed at its end (BLF), which
    // is therefore not written through gzip nor grown a frame at a time.
    std::unique_ptr<LogText> (*text)();
    std::unique_ptr<LogWriter> (*writer)(FileOutput& out);
};
std::span<const LogWriteFormat> LogWriteFormats();
const LogWriteFormat* FindLogWriteFormat(std::string_view name);
// The format a file's name asks for: its extension, ".gz" left aside.
const LogWriteFormat* LogWriteFormatForPath(std::string_view path);
// "candump, candump-direction, asc, ..." for usage texts and errors.
std::string LogWriteFormatNames();

// A log file opened for reading, its format told; `reader` is null when it cannot be
// read at all (the report's error says why).
struct OpenedLog {
    OpenedLog(const std::string& path, BusLog& report);
    // Names a failure to read on to the end in the report's error.
    void Finish();

    std::string path;
    BusLog& report;
    FileInput input;
    std::optional<LogFormat> format;
    std::unique_ptr<LogReader> reader;
};

}  // namespace tovrin
