// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "analysis/bus_statistics.h"
#include "cli/can_option_values.h"
#include "cli/cli_error.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/interrupt_signal.h"
#include "cli/log_input.h"
#include "cli/received_frames.h"
#include "cli/saved_can_settings.h"
#include "cli/settings_file.h"
#include "cli/standard_output.h"
#include "cli/stats_output.h"
#include "link/arrival_clock.h"

namespace tovrin::cli {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view USAGE =
    "usage: tovrin-cli stats [LOG] [--interval S] [--bitrate RATE] [--format text|json] [--seconds S]\n"
    "Prints the bus load once per interval and, at the end, a table of every identifier seen:\n"
    "its count, rate, cycle time (mean, min, max, standard deviation) and share of the load.\n"
    "The load counts each frame's exact length on the wire, stuff bits included. Reads a\n"
    "candump, ASC or CSV log when one is given, else what the converter receives until\n"
    "Ctrl+C or --seconds S.\n"
    "  --interval S     seconds per line (default 1); a log's last line counts its frames\n"
    "                   over a whole interval\n"
    "  --bitrate RATE   the bus's bit rate: 500000, 500k, 500kbps, 1M (default: the rate\n"
    "                   cfgCANA.ini starts the converter at, else 250k)\n"
    "  --format F       text (t=12.000 frames=1523 load_pct=37.42 peak_pct=41.08, the default)\n"
    "                   or json (one object per line: t, frames, load_pct, peak_pct; then one\n"
    "                   per identifier: id, ext, count, rate_hz, cycle_ms_mean, cycle_ms_min,\n"
    "                   cycle_ms_max, cycle_ms_std, load_pct)\n"
    "  --seconds S      without a log: stop after S seconds\n";

// Every option takes a value; --seconds is accepted only without a log.
constexpr std::array<OptionSpec, 4> OPTIONS{
    {{"interval", true}, {"bitrate", true}, {"format", true}, {"seconds", true}}};
// Lines of a live run are written at least this often.
constexpr auto FLUSH_PERIOD = 200ms;

// Prints one line for each interval the load hands over as closed; an interval still open prints
// nothing.
void PrintClosed(BusLoad& load, const StatsOutput& output) {
    for (const LoadInterval& interval : load.TakeClosed()) Print(output.IntervalLine(interval));
}

void ReadLog(const std::string& path, BusStatistics& statistics, const StatsOutput& output) {
    ReadLogTellingProblems(path, [&](const FrameEvent& event) {
        statistics.Add(event);
        PrintClosed(statistics.Load(), output);
    });
    // Closes the log's last interval so it counts over a whole interval; RunStats then prints it
    // with the other closed ones.
    statistics.Load().CloseOpenInterval();
}

// Until Ctrl+C or the end of --seconds; the interval under way at Ctrl+C is left out,
// as it is not whole.
void ReadConverter(const Arguments& args, BusStatistics& statistics, const StatsOutput& output) {
    const bool limited = args.Has("seconds");
    // Without --seconds the value stays 0 and endMicros equals start, but it is never used,
    // because a deadline of time_point::max is never reached.
    const double seconds = limited ? ParseSeconds(*args.Value("seconds"), "--seconds") : 0.0;
    const PortChoice port = ChoosePort(args, SettingsFile());
    const InterruptSignal interrupt;
    ReceivedFrames receiver;
    receiver.Stream().Listen("statistics", [&](const FrameEvent& event) { statistics.Add(BusEvent(event)); });
    CliSession session(port, &receiver);
    receiver.TimeBy(session);
    // Intervals start at the wall-clock moment the session is open, so the first line covers the
    // first S seconds from then.
    const int64_t start = SystemEpochMicros();
    statistics.StartAt(start);
    const auto deadline = limited ? CliSession::Clock::now() + std::chrono::duration_cast<CliSession::Clock::duration>(
                                                                   std::chrono::duration<double>(seconds))
                                  : CliSession::Clock::time_point::max();
    const int64_t endMicros = start + static_cast<int64_t>(seconds * 1e6);
    for (;;) {
        // Each pump slice lasts at most FLUSH_PERIOD, so closed intervals are printed and flushed
        // without waiting for the next frame.
        const auto slice = std::min(deadline, CliSession::Clock::now() + FLUSH_PERIOD);
        const CliSession::PumpEnd end = session.PumpUntil([] { return false; }, slice, &interrupt);
        const bool timeUp = CliSession::Clock::now() >= deadline;
        // When --seconds are up every interval within them is whole, whatever the
        // system clock did meanwhile.
        const int64_t now = SystemEpochMicros();
        // Example: --seconds 3 with a 1 s interval and start 0. If the system clock reads 2.95 s
        // when the deadline passes, advancing to max(2.95 s, 3 s) = 3 s still closes the third
        // interval.
        statistics.AdvanceTo(timeUp ? std::max(now, endMicros) : now);
        PrintClosed(statistics.Load(), output);
        FlushOutput();
        // On Ctrl+C the load is advanced only to now, so the partial interval stays open and is
        // never printed.
        if (timeUp || end == CliSession::PumpEnd::Interrupted) return;
    }
}

int RunStats(const Arguments& args) {
    CheckPositionalCount(args, 0, 1);
    // Output defaults to text; StatsOutput is given the format text as typed.
    const StatsOutput output(args.Value("format").value_or("text"));
    const double interval = args.Has("interval") ? ParseSeconds(*args.Value("interval"), "--interval") : 1.0;
    // Without --bitrate, the bit rate is the one the saved start settings would start the
    // converter at.
    const uint32_t bitRate = args.Has("bitrate")
                                 ? BitRateOf(*args.Value("bitrate"), "--bitrate")
                                 : static_cast<uint32_t>(StartedBitRate(SavedStartInput(SettingsFile())));
    const bool fromLog = !args.Positionals().empty();
    if (fromLog && args.Has("seconds")) throw UsageError("--seconds goes with the converter, not with a log");

    // The interval goes in microseconds: --interval 0.5 gives 500000.
    BusStatistics statistics(bitRate, static_cast<int64_t>(interval * 1e6));
    if (fromLog)
        ReadLog(args.Positionals()[0], statistics, output);
    else
        ReadConverter(args, statistics, output);
    // Prints whatever the end of reading closed, such as a log's last interval, before the total
    // and the per-identifier lines.
    PrintClosed(statistics.Load(), output);
    Print(output.TotalLine(statistics.Load()));
    Print(output.IdLines(statistics.IdSummaries()));
    FlushOutput();
    return 0;
}

}  // namespace

const Command& StatsCommand() {
    static const Command command{"stats", "print the bus load and figures per identifier", USAGE, OPTIONS, RunStats};
    return command;
}

}  // namespace tovrin::cli
