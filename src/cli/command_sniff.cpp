// SPDX-License-Identifier: GPL-3.0-or-later
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "analysis/sniffer_state.h"
#include "app/profile.h"
#include "cli/cli_error.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/ids_option.h"
#include "cli/interrupt_signal.h"
#include "cli/log_input.h"
#include "cli/received_frames.h"
#include "cli/sniff_json.h"
#include "cli/sniff_screen.h"
#include "cli/standard_output.h"
#include "cli/terminal_keys.h"

namespace tovrin::cli {
namespace {

using namespace std::chrono_literals;
using Clock = CliSession::Clock;

constexpr std::string_view USAGE_HEAD =
    "usage: tovrin-cli sniff [LOG] [--seconds S] [--ids LIST]\n"
    "Shows each identifier's latest bytes and what changes in them: the frames the converter\n"
    "receives, or those of a candump, ASC or CSV log.\n"
    "On a terminal a full-screen view, redrawn in place: a row per identifier with its bytes\n"
    "(those with bits changed within the last second in reverse video), count, rate and cycle\n"
    "time; a log plays as recorded. Keys: n notches the bits changing now (their changes are\n"
    "no longer shown), c clears the notches, s sorts by identifier or by rate, q quits.\n"
    "Elsewhere one JSON object per identifier per second, with exactly these keys:\n"
    "  {\"t\":1796997807.045123,\"id\":291,\"ext\":false,\"count\":1200,\"rate_hz\":100,\n"
    "   \"data\":\"1122\",\"changed_mask\":\"0100\"}\n"
    "\"changed_mask\" holds the bits of \"data\" changed within the last second; a log goes\n"
    "through as fast as it is read, a second of its own time at a time.\n"
    "  --seconds S  stops after S seconds (of the log's time for JSON from a log); by default\n"
    "               Ctrl+C, q, or for JSON the log's end\n";

// --seconds takes a value; the identifier filter option is shared with other commands.
constexpr std::array<OptionSpec, 2> OPTIONS{{{"seconds", true}, IDS_OPTION}};
// This sets both the minimum gap between terminal redraws and the longest pump slice of the live
// loop, so keys and redraws are handled at least this often.
constexpr auto REDRAW_PERIOD = 100ms;
constexpr int64_t SECOND_MICROS = 1'000'000;

// Frames from the converter are stamped on the wall clock, so the view's moment is taken in the
// same microseconds since the epoch.
int64_t EpochMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Where the picture goes: the full-screen view on a terminal, JSON lines elsewhere.
class SniffView {
public:
    // On a terminal the full-screen view is entered here and left in the destructor, so every way
    // out of RunSniff restores the screen.
    SniffView(SnifferState& state, bool terminal) : m_state(state), m_terminal(terminal) {
        if (m_terminal) Print(SNIFF_SCREEN_ENTER);
    }
    // A CommandFailure from the final flush is swallowed, because an exception leaving a
    // destructor would end the program.
    ~SniffView() {
        if (!m_terminal) return;
        Print(SNIFF_SCREEN_LEAVE);
        try {
            FlushOutput();
        } catch (const CommandFailure&) {
        }
    }
    SniffView(const SniffView&) = delete;
    SniffView& operator=(const SniffView&) = delete;

    // Answers keys and redraws (on a terminal) or prints each second's objects, the
    // moment being `nowMicros` on the frames' clock. False once the user quits.
    bool Tick(int64_t nowMicros) {
        if (m_terminal) return Draw(nowMicros);
        // The first call in JSON mode schedules the first output one second after the first moment
        // seen.
        if (!m_nextJson) m_nextJson = nowMicros + SECOND_MICROS;
        if (nowMicros < *m_nextJson) return true;
        Json(*m_nextJson);
        // Quiet seconds print nothing: the next objects come a second after this.
        m_nextJson = std::max(*m_nextJson, nowMicros - SECOND_MICROS + 1) + SECOND_MICROS;
        return true;
    }
    // The last second's objects, at the end of a log.
    void Finish() {
        // Prints the second still pending, but only if Tick was ever called; a log with no frames
        // prints nothing.
        if (!m_terminal && m_nextJson) Json(*m_nextJson);
    }

private:
    void Json(int64_t atMicros) {
        // JSON rows are always in identifier order; the s key's ordering applies only to the
        // terminal view.
        Print(SniffJsonLines(m_state.Rows(atMicros, SnifferOrder::Id), atMicros));
        FlushOutput();
    }

    bool Draw(int64_t nowMicros) {
        bool pressed = false;
        // Drains every waiting key. Read returns 0 when none is left, and pressed becomes true
        // after each key handled.
        for (char key; (key = m_keys.Read()) != 0; pressed = true) {
            if (key == 'q' || key == 'Q') return false;
            // Notching is done at the current moment, so the bits changing now stop being shown as
            // changing.
            if (key == 'n' || key == 'N') m_state.Notch(nowMicros), m_notched = true;
            if (key == 'c' || key == 'C') m_state.ClearNotches(), m_notched = false;
            if (key == 's' || key == 'S') m_order = m_order == SnifferOrder::Id ? SnifferOrder::Rate : SnifferOrder::Id;
        }
        const auto now = Clock::now();
        // Redraws at once after a key, otherwise at most once per REDRAW_PERIOD. Because m_drawn
        // starts at the clock's epoch, the first call always draws.
        if (!pressed && now - m_drawn < REDRAW_PERIOD) return true;
        m_drawn = now;
        Print(SniffScreen(m_state.Rows(nowMicros, m_order), m_order, m_notched, TerminalLines()));
        FlushOutput();
        return true;
    }

    SnifferState& m_state;
    bool m_terminal;
    TerminalKeys m_keys;
    SnifferOrder m_order = SnifferOrder::Id;
    bool m_notched = false;
    Clock::time_point m_drawn{};
    std::optional<int64_t> m_nextJson;
};

// The deadline counts from the moment this is called, on the session's clock; fractional seconds
// are kept down to the clock's resolution.
std::optional<Clock::time_point> DeadlineOf(const Arguments& args) {
    const auto text = args.Value("seconds");
    if (!text) return std::nullopt;
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ParseSeconds(*text, "--seconds")));
}

// With no deadline this is never due.
bool Due(const std::optional<Clock::time_point>& deadline) { return deadline && Clock::now() >= *deadline; }

void SniffConverter(const Arguments& args, SnifferState& state, SniffView& view) {
    const std::optional<Clock::time_point> deadline = DeadlineOf(args);
    const PortChoice port = ChoosePort(args, Profile());
    const InterruptSignal interrupt;
    ReceivedFrames received;
    // Each frame received while the session pumps is fed straight into the sniffer state.
    received.Stream().Listen("sniffer", [&](const FrameEvent& event) { state.Take(BusEvent(event)); });
    CliSession session(port, &received);
    received.TimeBy(session);
    bool going = true;
    while (going && !Due(deadline)) {
        // Each slice ends after REDRAW_PERIOD or at the deadline, whichever comes first, so the
        // view ticks regularly and the loop stops on time.
        auto slice = Clock::now() + REDRAW_PERIOD;
        if (deadline) slice = std::min(slice, *deadline);
        // The predicate is always false, so PumpUntil runs to the slice's end unless Ctrl+C
        // interrupts it.
        if (session.PumpUntil([] { return false; }, slice, &interrupt) == CliSession::PumpEnd::Interrupted) break;
        // Once the user presses q, the loop ends after this tick.
        going = view.Tick(EpochMicros());
    }
}

// Waits a little for a key or Ctrl+C.
void Pause(const InterruptSignal& interrupt) {
    // Waits up to 20 ms on the interrupt's descriptor and, only when stdin is a terminal, on stdin
    // too. The result is not used; this only keeps the loop from spinning.
    pollfd waits[2] = {{interrupt.fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    poll(waits, isatty(STDIN_FILENO) ? 2 : 1, 20);
}

// On a terminal a log plays as recorded, then stays on the screen until q or Ctrl+C.
void SniffLogOnScreen(const Arguments& args, SnifferState& state, SniffView& view) {
    const std::optional<Clock::time_point> deadline = DeadlineOf(args);
    const BusLog log = ReadLogTellingProblems(args.Positionals()[0]);
    const InterruptSignal interrupt;
    const Clock::time_point start = Clock::now();
    // An empty log starts the view's clock at the wall clock instead of a frame's time stamp.
    const int64_t first = log.frames.empty() ? EpochMicros() : log.frames.front().epochMicros;
    size_t next = 0;
    while (!interrupt.Raised() && !Due(deadline)) {
        // The log's moment is the first frame's time stamp plus the real time elapsed, so the
        // frames play at their recorded pace.
        const int64_t now = first + std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        // Feeds every frame due by this moment. next only moves forward, so each frame is taken
        // once.
        for (; next < log.frames.size() && log.frames[next].epochMicros <= now; ++next) state.Take(log.frames[next]);
        if (!view.Tick(now)) break;
        Pause(interrupt);
    }
}

void SniffLogAsJson(const Arguments& args, SnifferState& state, SniffView& view) {
    std::optional<int64_t> end;
    const auto seconds = args.Value("seconds");
    ReadLogTellingProblems(args.Positionals()[0], [&](const FrameEvent& event) {
        // The end is set from the first frame's time stamp, so --seconds counts log time from the
        // log's start.
        if (seconds && !end) end = event.epochMicros + static_cast<int64_t>(ParseSeconds(*seconds, "--seconds") * 1e6);
        // Frames at or past the end are skipped, but the rest of the log is still read.
        if (end && event.epochMicros >= *end) return;
        // Tick runs before Take, so a frame that starts a new second is printed in that second,
        // not the one before. The result is not needed, since JSON mode always returns true.
        view.Tick(event.epochMicros);
        state.Take(event);
    });
    view.Finish();
}

int RunSniff(const Arguments& args) {
    CheckPositionalCount(args, 0, 1);
    // Checks --seconds before the view or any port is opened, so a bad value fails first and
    // leaves the screen alone.
    if (const auto seconds = args.Value("seconds")) ParseSeconds(*seconds, "--seconds");
    SnifferState state;
    state.SetFilter(IdsOption(args));
    // Whether stdout is a terminal decides between the full-screen view and JSON lines, and also
    // how a log is played.
    const bool terminal = isatty(STDOUT_FILENO) == 1;
    SniffView view(state, terminal);
    if (args.Positionals().empty())
        SniffConverter(args, state, view);
    else if (terminal)
        SniffLogOnScreen(args, state, view);
    else
        SniffLogAsJson(args, state, view);
    return 0;
}

std::string Usage() { return std::string(USAGE_HEAD) + std::string(IDS_HELP); }

}  // namespace

const Command& SniffCommand() {
    static const std::string usage = Usage();
    static const Command command{"sniff", "show what changes in each identifier's bytes", usage, OPTIONS, RunSniff};
    return command;
}

}  // namespace tovrin::cli
