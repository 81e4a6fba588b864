// SPDX-License-Identifier: GPL-3.0-or-later
#include <time.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_error.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/dbc_files.h"
#include "cli/filter_option.h"
#include "cli/interrupt_signal.h"
#include "cli/log_input.h"
#include "cli/play_progress.h"
#include "cli/settings_file.h"
#include "link/packet.h"
#include "logs/candump_frame.h"
#include "logs/log_fields.h"
#include "logs/log_file_frames.h"
#include "logs/replay_schedule.h"

namespace tovrin::cli {
namespace {

using namespace std::chrono_literals;
using Clock = CliSession::Clock;

// Replays a log file's frames through the converter with their recorded gaps, scaled by --speed,
// repeated by --loop and narrowed by --ids and --filter. RunPlay wraps the log's reader in
// FilteredFrames when a filter is given and builds a ReplaySchedule that sets each frame's moment.
// Player waits for each moment, keeps at most one frame in the port's queue, then sends. Waiting
// pumps the session in coarse steps that also redraw the progress line, then sleeps on the
// monotonic clock for the last 2 ms. An interrupt ends the run before the next frame, and the
// summary line says so.
constexpr std::string_view USAGE =
    "usage: tovrin-cli play FILE [--speed X] [--loop N] [--ids LIST] [--filter EXPR [--dbc FILE...]]\n"
    "Sends the frames of a log (candump, ASC, CSV, TRC, BLF, pcap or pcapng, also gzip-compressed)\n"
    "through the converter, keeping the gaps between them as recorded. Lines that cannot be read\n"
    "are told and left out.\n"
    "  --speed X   X times as fast as recorded (default 1; 0.5: half as fast; 0: no gaps, as\n"
    "              fast as the line takes the frames)\n"
    "  --loop N    play the log N times, each right after the one before (default 1; 0: until\n"
    "              Ctrl+C)\n"
    "  --ids LIST  send only these identifiers, comma-separated: up to 3 hexadecimal digits for\n"
    "              a standard frame (123), 8 for an extended one (18FF0001)\n"
    "  --filter EXPR  send only frames the expression passes, such as 'id in 0x700..0x7FF' or\n"
    "              'Brake.Pressed == 1' with --dbc FILE (the messages it names)\n"
    "Ctrl+C (or SIGTERM) stops at once: no frame goes out after it. On a terminal a line shows\n"
    "the progress; at the end one line tells how many frames were sent.\n";

constexpr std::array<OptionSpec, 5> OPTIONS{
    {{"speed", true}, {"loop", true}, {"ids", true}, FILTER_OPTION, DBC_OPTION}};
constexpr double SPEED_MAX = 1e6;
constexpr uint64_t LOOP_MAX = 1'000'000'000;
// Waiting is coarse (and lets the port's reports in) until this close to a frame's
// moment, then sharp.
constexpr auto SHARP_WAIT = 2ms;
constexpr auto PROGRESS_PERIOD = 250ms;
// The line takes a frame in tens of microseconds at the usual rates: look that often.
constexpr auto QUEUE_POLL = 50us;
constexpr auto QUEUE_PATIENCE = 1s;

// The whole text must be a finite number from 0 to SPEED_MAX, so "2x", "", "nan" and "-1" all
// throw UsageError.
double ParseSpeed(const std::string& text) {
    char* end = nullptr;
    const double speed = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(speed) || speed < 0 || speed > SPEED_MAX)
        throw UsageError("--speed must be a number from 0 to 1000000, not \"" + text + "\"");
    return speed;
}

// Each comma-separated word is read as a candump identifier, and its digit count sets the format:
// "123" is standard, "18FF0001" is extended. The first bad word throws.
std::vector<FrameKey> ParseIds(const std::string& list) {
    std::vector<FrameKey> keys;
    for (const std::string_view word : SplitCells(list, ',')) {
        const CandumpIdentifierRead read = ParseCandumpIdentifier(word);
        if (!read.error.empty()) throw UsageError("--ids: \"" + std::string(word) + "\": " + read.error);
        keys.push_back({read.id, read.format});
    }
    return keys;
}

ReplayOptions OptionsOf(const Arguments& args) {
    ReplayOptions options;
    if (const auto speed = args.Value("speed")) options.speed = ParseSpeed(*speed);
    if (const auto loop = args.Value("loop")) options.loops = ParseUnsigned(*loop, 0, LOOP_MAX, "--loop");
    if (const auto ids = args.Value("ids")) options.ids = ParseIds(*ids);
    return options;
}

// In log order, as dt needs.
// The log's frames the filter passes, taken as the schedule asks for them.
class FilteredFrames final : public ReplayFrames {
public:
    FilteredFrames(ReplayFrames& all, FilterProgram& filter) : m_all(all), m_filter(filter) {}
    // Skips frames the filter refuses and counts those it passes. The count keeps growing across
    // loops, because Rewind does not reset it.
    const FrameEvent* Next() override {
        while (const FrameEvent* frame = m_all.Next())
            if (m_filter.Matches(*frame)) {
                ++m_passed;
                return frame;
            }
        return nullptr;
    }
    void Rewind() override { m_all.Rewind(); }
    uint64_t Passed() const { return m_passed; }

private:
    ReplayFrames& m_all;
    FilterProgram& m_filter;
    uint64_t m_passed = 0;
};

// Sleeps until the moment; false when Ctrl+C came first.
bool SleepUntil(Clock::time_point moment, const InterruptSignal& interrupt) {
    // steady_clock is CLOCK_MONOTONIC on Linux.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
    // The moment as seconds and nanoseconds for an absolute sleep. A sleep woken by a signal then
    // resumes toward the same moment instead of starting its full length again.
    const timespec at{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    // clock_nanosleep returns the error number itself. Only EINTR means a signal woke it, and the
    // interrupt is checked before it sleeps again.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR)
        if (interrupt.Raised()) return false;
    return !interrupt.Raised();
}

class Player {
public:
    // The progress total is the frames per loop times the loops, or 0 with --loop 0, which runs
    // without end.
    Player(CliSession& session, ReplaySchedule& schedule, const InterruptSignal& interrupt, uint64_t loops)
        : m_session(session),
          m_schedule(schedule),
          m_interrupt(interrupt),
          m_progress(loops ? schedule.FramesPerLoop() * loops : 0) {}

    // Sends every frame at its moment; false when Ctrl+C stopped it. A port that fails
    // ends it with CommandFailure, the progress line gone.
    bool Play() {
        try {
            return PlayAll();
        } catch (const CommandFailure&) {
            m_progress.Clear();
            throw;
        }
    }

    // RunPlay calls this after Play has returned, whether the play finished or was interrupted.
    void Finish() {
        m_session.FinishWrites();
        m_progress.Clear();
    }

    uint64_t Sent() const { return m_sent; }
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - m_start).count(); }

private:
    // Each step's moment is m_start plus its due time. m_start is the construction time at first
    // and is reset once the first frame has gone. The first frame goes when it is due, and later
    // moments count from its real departure: a frame due at 1500 µs goes 1.5 ms after the first
    // one left.
    bool PlayAll() {
        while (const std::optional<ReplayStep> step = m_schedule.Next()) {
            if (!WaitUntil(m_start + std::chrono::microseconds(step->dueMicros), step->loop)) return false;
            if (!WaitWritten()) return false;
            const Bytes packet = BuildDataPacket(step->logged->frame);
            m_session.Send(packet);
            if (m_sent == 0) {
                // The replay's clock starts when the first frame has really gone: the
                // port's thread may take a moment to start writing.
                m_session.FinishWrites();
                m_start = Clock::now();
            }
            // Tells the schedule when this packet really left and how big it was.
            m_schedule.WentOut(MicrosSinceStart(), packet.size());
            m_progress.Show(++m_sent, step->loop, m_start);
        }
        return true;
    }

    // A frame 600 ms away is waited for in pumped steps of up to 250 ms, each redrawing the
    // progress, until 2 ms before it; the rest is a sharp sleep. A frame less than 2 ms away skips
    // the pumped steps.
    bool WaitUntil(Clock::time_point moment, uint64_t loop) {
        for (;;) {
            const Clock::time_point coarseEnd = std::min(moment - SHARP_WAIT, Clock::now() + PROGRESS_PERIOD);
            if (Clock::now() >= coarseEnd) break;
            const auto never = [] { return false; };
            if (m_session.PumpUntil(never, coarseEnd, &m_interrupt) == CliSession::PumpEnd::Interrupted) return false;
            m_progress.Show(m_sent, loop, m_start);
        }
        return SleepUntil(moment, m_interrupt);
    }

    // Until the frame before has left the queue: at most one frame waits there, so
    // nothing is left to go out after Ctrl+C. A port that takes nothing for long fails
    // in FinishWrites.
    bool WaitWritten() {
        // The patience starts again on every call, so it bounds the wait for one frame, not for
        // the run. Polling every 50 µs keeps the next frame close behind the one before.
        const Clock::time_point patience = Clock::now() + QUEUE_PATIENCE;
        while (m_session.PendingWriteBytes() > 0) {
            if (m_interrupt.Raised()) return false;
            if (Clock::now() > patience) m_session.FinishWrites();
            std::this_thread::sleep_for(QUEUE_POLL);
        }
        return true;
    }

    int64_t MicrosSinceStart() const {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_start).count();
    }

    CliSession& m_session;
    ReplaySchedule& m_schedule;
    const InterruptSignal& m_interrupt;
    Clock::time_point m_start = Clock::now();
    PlayProgress m_progress;
    uint64_t m_sent = 0;
};

int RunPlay(const Arguments& args) {
    CheckPositionalCount(args, 1, 1);
    ReplayOptions options = OptionsOf(args);
    const std::string& path = args.Positionals()[0];
    DbcSet dbc;
    if (args.Has("dbc")) LoadDbcFiles(args, dbc);
    std::optional<FilterProgram> filter = FilterOf(args, args.Has("dbc") ? &dbc : nullptr);
    // Read from the file for each loop: a log of any size takes little memory.
    LogFileFrames logFrames(path);
    // An unreadable file is refused before a port is chosen.
    if (!logFrames.FirstReading().error.empty()) throw CommandFailure(logFrames.FirstReading().error);
    std::optional<FilteredFrames> filtered;
    if (filter) filtered.emplace(logFrames, *filter);
    // Player sees a single source either way; logFrames stays reachable for its read problems and
    // frame count.
    ReplayFrames& frames = filtered ? static_cast<ReplayFrames&>(*filtered) : logFrames;
    const PortChoice port = ChoosePort(args, SettingsFile());
    options.lineBaud = port.baud;
    const uint64_t loops = options.loops;
    ReplaySchedule schedule(frames, std::move(options));
    // Read problems are reported only after the schedule is built. The checks that follow name the
    // first reason nothing would be sent, in this order: an unreadable file, a log without frames,
    // no frame through --filter, then no frame through --ids.
    TellReadProblems(logFrames.FirstReading(), path);
    if (!logFrames.FirstReading().error.empty()) throw CommandFailure(logFrames.FirstReading().error);
    if (logFrames.FramesRead() == 0) throw CommandFailure(NoFramesText(path));
    if (filtered && filtered->Passed() == 0) throw CommandFailure(path + ": no frame passes --filter");
    if (schedule.FramesPerLoop() == 0) throw CommandFailure(path + ": no frame passes --ids");

    const InterruptSignal interrupt;
    CliSession session(port, nullptr);
    Player player(session, schedule, interrupt, loops);
    // Finish runs after Play returns, whether it finished or was interrupted. On CommandFailure,
    // Play has already cleared the progress line and no summary is printed.
    const bool finished = player.Play();
    player.Finish();
    // The summary adds the name of the signal that stopped the run, when one did.
    std::printf("sent %llu frames from %s in %.2f s%s\n", static_cast<unsigned long long>(player.Sent()), path.c_str(),
                player.Seconds(), finished ? "" : (", stopped by " + interrupt.Name()).c_str());
    return 0;
}

}  // namespace

const Command& PlayCommand() {
    static const Command command{"play", "send a log's frames with their recorded timing", USAGE, OPTIONS, RunPlay};
    return command;
}

}  // namespace tovrin::cli
