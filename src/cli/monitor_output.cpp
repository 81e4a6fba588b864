// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/monitor_output.h"

#include <string>

#include "cli/cli_error.h"
#include "cli/signal_output.h"
#include "logs/asc_log_writer.h"
#include "logs/candump_log_writer.h"
#include "logs/csv_log_writer.h"
#include "records/logged_record.h"
#include "records/record_text_file.h"

namespace tovrin::cli {
namespace {

// Used for the "records" format, whose Opening and Closing are empty: the output is only one line
// per frame.
class RecordLines final : public MonitorOutput {
public:
    std::string Opening() override { return {}; }
    std::string FrameLines(const TrafficRecord& row) override {
        std::string line = RecordLine(row);
        // RecordLine ends its line with the record text file's CR LF, which is cut here so that
        // each line ends in a single LF. A line without CR LF is kept whole and still gets the LF.
        if (line.ends_with("\r\n")) line.erase(line.size() - 2);
        return line + "\n";
    }
    std::string Closing() const override { return {}; }
};

// Lets a LogText, which formats FrameEvents, serve the monitor's TrafficRecord rows. It owns the
// LogText and passes each of the three calls on to it.
class BusLogLines final : public MonitorOutput {
public:
    explicit BusLogLines(std::unique_ptr<LogText> text) : m_text(std::move(text)) {}
    std::string Opening() override { return m_text->Opening(); }
    // Each row is first turned into a FrameEvent by FrameEventOf.
    std::string FrameLines(const TrafficRecord& row) override { return m_text->FrameLines(FrameEventOf(row)); }
    std::string Closing() const override { return m_text->Closing(); }

private:
    std::unique_ptr<LogText> m_text;
};

std::unique_ptr<MonitorOutput> LogLines(std::unique_ptr<LogText> text) {
    return std::make_unique<BusLogLines>(std::move(text));
}

// The formats that show frames, not signals.
std::unique_ptr<MonitorOutput> FrameOutput(std::string_view format) {
    // Names are matched exactly, so case counts: "CSV" falls through to the UsageError.
    if (format == "records") return std::make_unique<RecordLines>();
    // The two candump names differ only in the flag handed to CandumpLog.
    if (format == "candump") return LogLines(std::make_unique<CandumpLog>(false));
    if (format == "candump-direction") return LogLines(std::make_unique<CandumpLog>(true));
    if (format == "asc") return LogLines(std::make_unique<AscLog>());
    if (format == "csv") return LogLines(std::make_unique<CsvLog>());
    // The message also names signals and json, because MakeMonitorOutput tries those before it
    // comes here.
    throw UsageError("--format takes records|candump|candump-direction|asc|csv|signals|json, not \"" +
                     std::string(format) + "\"");
}

}  // namespace

std::unique_ptr<MonitorOutput> MakeMonitorOutput(std::string_view format, const MessageIndex* messages) {
    // The signal formats are tried first; a null result means the name is not one of them.
    if (std::unique_ptr<LogText> text = MakeSignalOutput(format, messages)) return LogLines(std::move(text));
    // This runs before the --dbc check, so an unknown format name is reported as unknown even when
    // messages are given.
    std::unique_ptr<MonitorOutput> output = FrameOutput(format);
    // Here the format shows frames, so the message index would go unused; it is refused, not
    // ignored.
    if (messages) throw UsageError("--dbc goes with --format signals or json, not " + std::string(format));
    return output;
}

}  // namespace tovrin::cli
