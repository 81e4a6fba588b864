// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/checked_command.h"
#include "cli/cli_error.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/converter_answer.h"
#include "cli/dbc_files.h"
#include "cli/dbc_send.h"
#include "cli/frame_line_input.h"
#include "cli/interrupt_signal.h"
#include "cli/send_schedule.h"
#include "cli/settings_file.h"
#include "link/packet.h"

namespace tovrin::cli {
namespace {

// Sends frames given on the command line, read from standard input, or built from a DBC message,
// at a fixed period or as fast as the port takes them. RunSend checks the arguments and builds the
// packets before choosing the port. Unless told not to, it asks the converter's bus state first,
// then sends through SendScheduled or SendStandardInput. Both wait by pumping the session until
// the next frame is due, so an interrupt stops the run before the next packet. Writes are finished
// before the closing line reports the count.
constexpr std::string_view USAGE =
    "usage: tovrin-cli send ID#DATA [ID#DATA...] [--every MS] [--repeat N]\n"
    "       tovrin-cli send - [--every MS]\n"
    "       tovrin-cli send --dbc FILE MESSAGE [SIGNAL=VALUE...] [--every MS] [--repeat N]\n"
    "Sends the frames in turn: 123#1122 (standard), 18FF0001#R (8 digits: extended; R: remote,\n"
    "R3: remote with length 3), 123#11.22 (dots between bytes are allowed).\n"
    "With -, reads them from standard input, one per line, as written here or as candump\n"
    "log lines \"(1700000000.000000) can0 123#1122\" (the time is left aside: see play).\n"
    "With --dbc, sends the DBC file's message of that name, its signals set to the physical\n"
    "values or value-table texts given (EngSpeed=1250 Gear=Drive); signals not named are 0.\n"
    "First makes sure the converter answers at the port's rate; at the end prints, for example:\n"
    "  converter answered at 2000000 baud; sent 2 frames\n"
    "  --every MS   one frame every MS milliseconds (default: as fast as the port takes them)\n"
    "  --repeat N   go through the frames N times (default 1; 0: until Ctrl+C)\n"
    "  --dbc FILE   the messages to send from; give it again for more files\n";

constexpr std::array<OptionSpec, 4> OPTIONS{{{"every", true}, {"repeat", true}, NO_CHECK_OPTION, DBC_OPTION}};
constexpr uint64_t REPEAT_MAX = 1'000'000'000;

// A PumpUntil condition that never ends the wait early, so only the due time or an interrupt ends
// it.
bool NeverDone() { return false; }

// Sends the schedule out; Ctrl+C stops it before the next packet. Returns the count sent.
uint64_t SendScheduled(CliSession& session, SendSchedule schedule, const InterruptSignal& interrupt) {
    while (!schedule.Finished()) {
        if (session.PumpUntil(NeverDone, schedule.NextDue(), &interrupt) == CliSession::PumpEnd::Interrupted) break;
        session.Send(schedule.Take());
    }
    // An interrupt breaks the loop before Take, so the count taken is the count sent.
    return schedule.Taken();
}

// Sends each frame of standard input as it comes, with `every` at least between two.
// A line that holds no frame ends the run, once the frames before it have gone out.
uint64_t SendStandardInput(CliSession& session, std::chrono::milliseconds every, const InterruptSignal& interrupt) {
    FrameLineInput input(STDIN_FILENO, "standard input");
    uint64_t sent = 0;
    CliSession::Clock::time_point due = CliSession::Clock::now();
    try {
        while (const std::optional<CanFrame> frame = input.Next(session, interrupt)) {
            // Pacing example with --every 100: frames go at 0 ms and 100 ms. If the next line
            // comes at 500 ms, it goes at once, and the one after it waits until 600 ms.
            if (session.PumpUntil(NeverDone, due, &interrupt) == CliSession::PumpEnd::Interrupted) break;
            session.Send(BuildDataPacket(*frame));
            ++sent;
            // A pause in the input is no reason for a burst after it.
            due = std::max(due, CliSession::Clock::now()) + every;
        }
    } catch (const CommandFailure&) {
        // Writes already queued are finished before the failure goes up.
        session.FinishWrites();
        throw;
    }
    return sent;
}

int RunSend(const Arguments& args) {
    CheckPositionalCount(args, 1, SIZE_MAX);
    const std::vector<std::string>& words = args.Positionals();
    const bool byDbc = args.Has(DBC_OPTION.name);
    // With --dbc the words are a message name and signals, so "-" means standard input only
    // without --dbc. CheckPositionalCount guarantees that words[0] exists.
    const bool fromInput = !byDbc && words[0] == "-";
    if (fromInput && words.size() > 1) throw UsageError("- reads every frame from standard input: give no others");
    if (fromInput && args.Has("repeat")) throw UsageError("--repeat cannot go through standard input again");
    std::vector<Bytes> packets;
    if (byDbc)
        packets.push_back(BuildDataPacket(DbcFrameArgument(args)));
    else if (!fromInput)
        packets = FramePackets(words);
    const std::chrono::milliseconds every = SendPeriod(args);
    const std::optional<std::string> repeatText = args.Value("repeat");
    // Without --repeat the frames go once; 0 repeats them until interrupted.
    const uint64_t rounds = repeatText ? ParseUnsigned(*repeatText, 0, REPEAT_MAX, "--repeat") : 1;
    const bool check = !args.Has(NO_CHECK_OPTION.name);

    const PortChoice port = ChoosePort(args, SettingsFile());
    const InterruptSignal interrupt;
    BusStateAnswer answer;
    CliSession session(port, &answer);
    // Checked first: frames sent into a line at the wrong rate would be lost unseen.
    if (check) AskBusState(session, answer, port);
    const uint64_t sent =
        fromInput ? SendStandardInput(session, every, interrupt)
                  : SendScheduled(session, SendSchedule(std::move(packets), rounds, every, CliSession::Clock::now()),
                                  interrupt);
    session.FinishWrites();
    // The closing line is printed only after the bus-state check, because it names the rate the
    // converter answered at.
    if (check)
        std::printf("%s; sent %llu frame%s\n", AnsweredAt(port).c_str(), static_cast<unsigned long long>(sent),
                    sent == 1 ? "" : "s");
    return 0;
}

}  // namespace

const Command& SendCommand() {
    static const Command command{"send", "send frames, once or repeatedly", USAGE, OPTIONS, RunSend};
    return command;
}

}  // namespace tovrin::cli
