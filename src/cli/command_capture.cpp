// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "analysis/capture_recorder.h"
#include "cli/cli_error.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/dbc_files.h"
#include "cli/filter_option.h"
#include "cli/interrupt_signal.h"
#include "cli/received_frames.h"
#include "cli/settings_file.h"
#include "cli/standard_output.h"
#include "link/arrival_clock.h"
#include "link/packet.h"

namespace tovrin::cli {
namespace {

using namespace std::chrono_literals;

// Help text handed to the Command below. Its ranges and defaults match BEFORE_MAX, AFTER_MAX and
// DEFAULT_SECONDS.
constexpr std::string_view USAGE =
    "usage: tovrin-cli capture --trigger EXPR --out DIR [--before S] [--after S] [--count N]\n"
    "                          [--format candump|candump-direction|asc|csv] [--dbc FILE...] [--errors S]\n"
    "Keeps the last seconds of every frame the converter receives and, each time the trigger\n"
    "holds, writes a log of the frames from --before seconds ahead of it to --after seconds\n"
    "behind it into DIR, named from the trigger's moment. A trigger while a capture is open\n"
    "extends it to --after seconds behind that trigger. One line per capture written:\n"
    "  capture 2026-12-13T10:15:02.123 frames=2130 file=DIR/capture-2026-12-13T10-15-02.123.log\n"
    "Ends after --count captures, or at Ctrl+C (a capture open then is written with what it has).\n"
    "  --trigger EXPR  a filter expression, as monitor --filter takes: 'id == 0x7DF',\n"
    "                  'data[0] & 0x80', 'Brake.Pressed == 1' with --dbc\n"
    "  --errors S      a trigger too: the converter's error state changing, asked every S seconds\n"
    "  --before S      seconds ahead of the trigger, 0 to 600 (default 10)\n"
    "  --after S       seconds behind it, 0 to 86400 (default 10)\n"
    "  --out DIR       where the logs go (made when missing)\n"
    "  --count N       ends after N captures\n"
    "  --format F      candump (the default), candump-direction (lines ending in T or R), asc, csv\n"
    "  --dbc FILE      the messages the trigger names; give it again for more files\n";

constexpr std::array<OptionSpec, 8> OPTIONS{{{"trigger", true},
                                             {"errors", true},
                                             {"before", true},
                                             {"after", true},
                                             {"out", true},
                                             {"count", true},
                                             {"format", true},
                                             DBC_OPTION}};
// SecondsOption rejects a larger --before.
constexpr double BEFORE_MAX = 600;  // the ring holds this much of a full bus in memory
constexpr double AFTER_MAX = 86400;
constexpr double DEFAULT_SECONDS = 10;
// The count used without --count; no run reaches it, so captures go on until Ctrl+C.
constexpr uint64_t COUNT_MAX = std::numeric_limits<uint64_t>::max();
// Captures are flushed and the clock looked at least this often.
constexpr auto TICK = 200ms;

// Returns microseconds: no option gives 10,000,000, and "2.5" gives 2,500,000. An empty text,
// trailing characters, a negative value, a value over max, and NaN (which fails both comparisons)
// are UsageErrors.
int64_t SecondsOption(const Arguments& args, std::string_view name, double max) {
    const std::optional<std::string> text = args.Value(name);
    if (!text) return static_cast<int64_t>(DEFAULT_SECONDS * 1e6);
    char* end = nullptr;
    const double seconds = std::strtod(text->c_str(), &end);
    if (text->empty() || end != text->c_str() + text->size() || !(seconds >= 0 && seconds <= max))
        throw UsageError("--" + std::string(name) + " must be a number of seconds from 0 to " +
                         std::to_string(static_cast<int>(max)) + ", not \"" + *text + "\"");
    return std::llround(seconds * 1e6);
}

CaptureFormat FormatOf(std::string_view name) {
    if (std::optional<CaptureFormat> format = CaptureFormatNamed(name)) return std::move(*format);
    throw UsageError("--format takes candump|candump-direction|asc|csv, not \"" + std::string(name) + "\"");
}

// create_directories is given an error_code, so it reports instead of throwing, and an existing
// directory passes. A path that exists as a file fails the is_directory check and is reported with
// ENOTDIR's text.
std::string OutDirectory(const Arguments& args) {
    const std::optional<std::string> out = args.Value("out");
    if (!out || out->empty()) throw UsageError("--out DIR is needed: where the captures go");
    std::error_code error;
    std::filesystem::create_directories(*out, error);
    if (error || !std::filesystem::is_directory(*out)) {
        const std::string reason = error ? error.message() : std::strerror(ENOTDIR);
        throw CommandFailure(*out + ": " + reason);
    }
    return *out;
}

std::string WrittenLine(const CaptureWritten& written) {
    return "capture " + CaptureTimeText(written.triggerMicros) + " frames=" + std::to_string(written.frames) +
           " file=" + written.path + "\n";
}

// Feeds the recorder, prints each capture as it is written, and stops taking frames
// once the count is reached, so no capture beyond it is begun.
class CaptureRun {
public:
    CaptureRun(CaptureRecorder& recorder, uint64_t count) : m_recorder(recorder), m_count(count) {}

    // The Done check comes first, so once the count is reached or a write has failed, no frame
    // reaches the recorder and no capture is begun. Collect runs after each frame, so a capture
    // finished by it is printed and counted at once.
    void Take(const FrameEvent& event) {
        if (Done()) return;
        m_recorder.Add(event);
        Collect();
    }
    // Bus state reports become error samples at the time the receiver gives them. This is how
    // --errors triggers.
    void Take(const BusStateReport& fields, int64_t micros) {
        if (Done()) return;
        m_recorder.AddErrorSample(ReadBusErrorSample(fields.data(), micros));
        Collect();
    }
    // Moves the recorder's clock on when no frame arrives, so a capture whose after-window has
    // passed is still written.
    void Tick(int64_t nowMicros) {
        m_recorder.AdvanceTo(nowMicros);
        Collect();
    }
    // Writes any open capture with what it holds, as Ctrl+C requires.
    void Finish() {
        m_recorder.Finish();
        Collect();
    }
    // Also true after a failure, which makes PumpUntil end its wait.
    bool Done() const { return m_written >= m_count || m_failure; }
    // Throws CommandFailure for a capture that could not be written.
    void CheckFailure() const {
        if (m_failure) throw CommandFailure(m_failure->path + ": " + std::strerror(m_failure->error));
    }

private:
    // Every capture written is printed and counted. Of the failures, only the first is kept for
    // CheckFailure.
    void Collect() {
        for (const CaptureWritten& written : m_recorder.TakeWritten()) {
            Print(WrittenLine(written));
            ++m_written;
        }
        for (CaptureFailure& failure : m_recorder.TakeFailures())
            if (!m_failure) m_failure = std::move(failure);
    }

    CaptureRecorder& m_recorder;
    uint64_t m_count;
    uint64_t m_written = 0;
    std::optional<CaptureFailure> m_failure;
};

// keepMicros equals beforeMicros, so the ring holds just the span a capture reaches back over.
CaptureSettings SettingsOf(const Arguments& args) {
    CaptureSettings settings;
    settings.beforeMicros = SecondsOption(args, "before", BEFORE_MAX);
    settings.afterMicros = SecondsOption(args, "after", AFTER_MAX);
    settings.keepMicros = settings.beforeMicros;
    settings.format = FormatOf(args.Value("format").value_or("candump"));
    return settings;
}

// Zero without --errors: the state is then not asked for.
CliSession::Clock::duration ErrorPeriodOf(const Arguments& args) {
    // Without --errors the period is zero, and Record never sends a query. Otherwise the seconds
    // become steady-clock ticks, so 0.5 gives 500 ms.
    if (!args.Has("errors")) return CliSession::Clock::duration::zero();
    return std::chrono::duration_cast<CliSession::Clock::duration>(
        std::chrono::duration<double>(ParseSeconds(*args.Value("errors"), "--errors")));
}

// Until the count is reached, Ctrl+C, or a capture that cannot be written.
void Record(CliSession& session, CaptureRun& run, CliSession::Clock::duration errorPeriod,
            const InterruptSignal& interrupt) {
    const bool askErrors = errorPeriod > CliSession::Clock::duration::zero();
    // nextQuery starts at now, so the first slice ends at once and the first query goes out at the
    // start.
    auto nextQuery = CliSession::Clock::now();
    for (;;) {
        // Each slice lasts at most TICK, and is cut short at the next query time when --errors is
        // given.
        auto slice = CliSession::Clock::now() + TICK;
        if (askErrors) slice = std::min(slice, nextQuery);
        const CliSession::PumpEnd end = session.PumpUntil([&] { return run.Done(); }, slice, &interrupt);
        // On Ctrl+C the open capture is written before the last Tick and failure check.
        if (end == CliSession::PumpEnd::Interrupted) run.Finish();
        // Ticks with wall-clock epoch microseconds, the clock the capture times use.
        run.Tick(SystemEpochMicros());
        FlushOutput();
        run.CheckFailure();
        // Ends on Ctrl+C or when the pump stopped because run.Done() held. A write failure has
        // already thrown in CheckFailure.
        if (end != CliSession::PumpEnd::TimedOut || run.Done()) return;
        if (askErrors && CliSession::Clock::now() >= nextQuery) {
            session.Send(BuildBusStateQuery());
            // Adding the period, instead of restarting it from now, keeps the queries on a fixed
            // schedule.
            nextQuery += errorPeriod;
        }
    }
}

// Every argument is checked, and the DBC files and trigger are compiled, before OutDirectory makes
// DIR and before the port is chosen, so a bad expression makes no directory. With only --errors
// the recorder gets no trigger.
int RunCapture(const Arguments& args) {
    CheckPositionalCount(args, 0, 0);
    if (!args.Has("trigger") && !args.Has("errors")) throw UsageError("--trigger EXPR or --errors S is needed");
    CaptureSettings settings = SettingsOf(args);
    const uint64_t count = args.Has("count") ? ParseUnsigned(*args.Value("count"), 1, COUNT_MAX, "--count") : COUNT_MAX;
    const CliSession::Clock::duration errorPeriod = ErrorPeriodOf(args);
    DbcSet dbc;
    if (args.Has("dbc")) LoadDbcFiles(args, dbc);
    std::optional<FilterProgram> trigger;
    if (const std::optional<std::string> expression = args.Value("trigger"))
        trigger = CompileExpression("--trigger", *expression, args.Has("dbc") ? &dbc : nullptr);
    settings.directory = OutDirectory(args);
    const PortChoice port = ChoosePort(args, SettingsFile());

    CaptureRecorder recorder(std::move(settings), std::move(trigger));
    CaptureRun run(recorder, count);
    const InterruptSignal interrupt;
    ReceivedFrames receiver([&](const BusStateReport& fields, int64_t micros) { run.Take(fields, micros); });
    // Frames pass through BusEvent before the run takes them. `receiver`, `run` and `recorder` are
    // declared before the session, so they outlive its deliveries.
    receiver.Stream().Listen("capture", [&](const FrameEvent& event) { run.Take(BusEvent(event)); });
    CliSession session(port, &receiver);
    receiver.TimeBy(session);
    Record(session, run, errorPeriod, interrupt);
    return 0;
}

}  // namespace

// A function-local static, built on first call.
const Command& CaptureCommand() {
    static const Command command{"capture", "write a log around each moment a trigger holds", USAGE, OPTIONS,
                                 RunCapture};
    return command;
}

}  // namespace tovrin::cli
