// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_error.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/dbc_files.h"
#include "cli/filter_option.h"
#include "cli/interrupt_signal.h"
#include "cli/monitor_output.h"
#include "cli/quiet_notice.h"
#include "cli/received_frames.h"
#include "cli/record_saver.h"
#include "cli/send_schedule.h"
#include "cli/settings_file.h"
#include "cli/standard_output.h"
#include "records/received_record.h"

namespace tovrin::cli {
namespace {

using namespace std::chrono_literals;

// Prints the frames the converter receives, one record each, in the chosen format, with optional
// DBC decoding, filtering, saving to a file and sending frames on a schedule. RunMonitor checks
// every option and loads every file before the session starts. A ReceivedFrames stream then feeds
// each frame to FramePrinter, which numbers, prints and saves it. Pump drives the session in
// slices no longer than the flush period and sends due frames between slices, until the count, the
// deadline or an interrupt ends the run. The format's opening and closing text frame the output,
// and the closing is also written when a CommandFailure ends the run.
constexpr std::string_view USAGE =
    "usage: tovrin-cli monitor [--count N] [--seconds S] [--format F] [--save FILE] [--dbc FILE...]\n"
    "                          [--filter EXPR] [--send ID#DATA... [--every MS]]\n"
    "Prints the frames the converter receives until N frames, S seconds or Ctrl+C.\n"
    "  --format F   records (the record file's lines, the default), candump (plain lines that\n"
    "               every candump reader takes), candump-direction (lines ending in T or R, as\n"
    "               can-utils writes them), asc, csv, signals (each frame's signal values, the\n"
    "               default with --dbc) or json (one object per frame, with signals given --dbc)\n"
    "  --send       sends the frames given (as send takes them) once listening has begun:\n"
    "               a request and its answer in one run\n"
    "  --every MS   sends them again and again, one frame every MS milliseconds\n"
    "  --save FILE  also writes FILE in the format its extension names: .txt (record file),\n"
    "               .xls (workbook), .log (candump), .asc, .csv, .trc, .pcap, .pcapng\n"
    "  --dbc FILE   decodes the frames with the messages of a DBC file; give it again for more\n"
    "               files (of two messages with one identifier the earlier file's counts)\n"
    "  --filter EXPR  prints and saves only frames the expression passes (N counts those), such as\n"
    "               'id == 0x123 and data[0] & 0x80' or 'Brake.Pressed == 1' with --dbc\n";

constexpr std::array<OptionSpec, 8> OPTIONS{{{"count", true},
                                             {"seconds", true},
                                             {"format", true},
                                             {"save", true},
                                             {"send", false},
                                             {"every", true},
                                             DBC_OPTION,
                                             FILTER_OPTION}};
// The limit used when --count is absent, so in practice only the deadline or an interrupt ends the
// run.
constexpr uint64_t COUNT_MAX = std::numeric_limits<uint64_t>::max();
// Output is written in blocks, not per frame; this bounds how long a line waits.
constexpr auto FLUSH_PERIOD = 200ms;

// Turns each received frame, up to the limit, into a record numbered from 0, and
// hands it to the output and to the saved file, once there is one.
class FramePrinter {
public:
    FramePrinter(MonitorOutput& output, std::optional<RecordSaver>& saver, uint64_t limit,
                 std::optional<FilterProgram>& filter)
        : m_output(output), m_saver(saver), m_limit(limit), m_filter(filter) {}

    // Frames after the limit and frames the filter refuses are dropped before numbering. Record
    // numbers therefore run 0, 1, 2 without gaps over the frames shown, and --count counts only
    // those frames.
    void Take(const FrameEvent& event) {
        if (Finished()) return;
        if (m_filter && !m_filter->Matches(BusEvent(event))) return;
        TrafficRecord record = ReceivedRecord(event.frame, LocalTimeAt(event.epochMicros), true);
        record.SetNumber(m_printed++);
        Print(m_output.FrameLines(record));
        if (m_saver) m_saver->Add(record);
    }

    bool Finished() const { return m_printed >= m_limit; }
    uint64_t Printed() const { return m_printed; }

private:
    MonitorOutput& m_output;
    // A reference to the caller's optional, so a saver emplaced after the printer is built is used
    // from then on.
    std::optional<RecordSaver>& m_saver;
    uint64_t m_limit;
    std::optional<FilterProgram>& m_filter;
    uint64_t m_printed = 0;
};

// The limits of a run; an absent member sets no limit.
struct MonitorEnd {
    std::optional<uint64_t> count;
    std::optional<std::chrono::duration<double>> seconds;
};

MonitorEnd EndOf(const Arguments& args) {
    MonitorEnd end;
    // --count must be at least 1; --seconds goes through ParseSeconds and is kept as a
    // floating-point duration so fractions of a second survive.
    if (const auto text = args.Value("count")) end.count = ParseUnsigned(*text, 1, COUNT_MAX, "--count");
    if (const auto text = args.Value("seconds"))
        end.seconds = std::chrono::duration<double>(ParseSeconds(*text, "--seconds"));
    return end;
}

// The frames of --send as a schedule: once, or round and round with --every. Nothing
// goes out before the port is open and listening: the monitor's loop sends them.
SendSchedule SendingOf(const Arguments& args) {
    if (!args.Has("send")) {
        if (!args.Positionals().empty()) throw UsageError("frames to send need --send");
        if (args.Has("every")) throw UsageError("--every needs --send");
    } else if (args.Positionals().empty()) {
        throw UsageError("--send needs frames (ID#DATA...)");
    }
    // 0 rounds makes the schedule repeat without end, as --every asks; without --every the frames
    // go out once.
    const uint64_t rounds = args.Has("every") ? 0 : 1;
    return SendSchedule(FramePackets(args.Positionals()), rounds, SendPeriod(args), CliSession::Clock::now());
}

// Each turn waits at most until the nearest of the deadline, 200 ms from now and the next frame
// due. For example, with a frame due in 50 ms and no --seconds, the slice ends in 50 ms. Output
// and the saved file are flushed after every slice, so a line waits no longer than one slice. The
// run ends when a slice ends other than by timing out (the count reached or an interrupt) or when
// the deadline has passed. Otherwise every frame now due is sent, and the quiet notice sees the
// printed count.
void Pump(CliSession& session, const FramePrinter& printer, std::optional<RecordSaver>& saver,
          CliSession::Clock::time_point deadline, const InterruptSignal& interrupt, SendSchedule& sending,
          QuietNotice& notice) {
    for (;;) {
        auto slice = std::min(deadline, CliSession::Clock::now() + FLUSH_PERIOD);
        if (!sending.Finished()) slice = std::min(slice, sending.NextDue());
        const CliSession::PumpEnd end = session.PumpUntil([&] { return printer.Finished(); }, slice, &interrupt);
        FlushOutput();
        if (saver) saver->Flush();
        const auto now = CliSession::Clock::now();
        if (end != CliSession::PumpEnd::TimedOut || now >= deadline) return;
        while (!sending.Finished() && sending.NextDue() <= now) session.Send(sending.Take());
        notice.Observe(printer.Printed(), now);
    }
}

int RunMonitor(const Arguments& args) {
    const MonitorEnd end = EndOf(args);
    DbcSet dbc;
    const bool decoding = args.Has("dbc");
    const std::unique_ptr<MonitorOutput> output = MakeMonitorOutput(
        args.Value("format").value_or(decoding ? "signals" : "records"), decoding ? &dbc.Index() : nullptr);
    const std::optional<std::string> savePath = args.Value("save");
    // Refuses a save name whose extension names no format.
    if (savePath) SaveFormatOf(*savePath);  // a name without a format is refused before the port opens
    SendSchedule sending = SendingOf(args);
    if (decoding) LoadDbcFiles(args, dbc);
    std::optional<FilterProgram> filter = FilterOf(args, decoding ? &dbc : nullptr);
    // Each check above can throw before the session below is created, so a bad argument ends the
    // command before any port is used.
    const PortChoice port = ChoosePort(args, SettingsFile());

    const InterruptSignal interrupt;
    std::optional<RecordSaver> saver;
    FramePrinter printer(*output, saver, end.count.value_or(COUNT_MAX), filter);
    ReceivedFrames received;
    // The listener is registered before the session exists, so the first frames the session
    // delivers already reach the printer; TimeBy then gives the stream the session to time frames
    // by.
    received.Stream().Listen("monitor", [&](const FrameEvent& event) { printer.Take(event); });
    CliSession session(port, &received);
    received.TimeBy(session);
    // The saved file is created only after the session has been constructed, so a session that
    // fails to start leaves no file behind.
    if (savePath) saver.emplace(*savePath);
    // Without --seconds the deadline is the clock's maximum, which the min() calls in Pump never
    // pick over a nearer time.
    const auto deadline =
        end.seconds ? CliSession::Clock::now() + std::chrono::duration_cast<CliSession::Clock::duration>(*end.seconds)
                    : CliSession::Clock::time_point::max();
    Print(output->Opening());
    const auto finish = [&] {
        Print(output->Closing());
        FlushOutput();
        if (saver) saver->Finish();
    };
    QuietNotice notice(port.path + " at " + std::to_string(port.baud) + " baud", CliSession::Clock::now());
    try {
        Pump(session, printer, saver, deadline, interrupt, sending, notice);
    } catch (const CommandFailure&) {
        finish();  // what arrived before the failure is kept whole
        throw;
    }
    finish();
    return 0;
}

}  // namespace

const Command& MonitorCommand() {
    static const Command command{"monitor", "print the frames on the bus", USAGE, OPTIONS, RunMonitor};
    return command;
}

}  // namespace tovrin::cli
