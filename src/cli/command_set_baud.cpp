// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "cli/checked_command.h"
#include "cli/cli_error.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/converter_answer.h"
#include "cli/settings_file.h"
#include "config/com_baud.h"

namespace tovrin::cli {
namespace {

constexpr std::string_view USAGE =
    "usage: tovrin-cli set-baud RATE\n"
    "Switches the converter's own serial rate to RATE: 9600 19200 38400 115200 1228800 2000000.\n"
    "It first makes sure the converter answers at the current rate, then sends the change;\n"
    "once the converter no longer answers there, opens the port again at RATE and asks\n"
    "there. Later commands need --baud RATE.\n";

// The only extra option is the no-check one; with it RunSetBaud sends the change and returns at
// once, asking the converter nothing before or after.
constexpr std::array<OptionSpec, 1> OPTIONS{{NO_CHECK_OPTION}};

// Matches RATE against each entry's text exactly, so only the listed spellings are accepted. On no
// match it throws a UsageError that lists every entry's text, each after a space: "RATE is one of
// 9600 19200 ..., not \"x\"".
const ConverterBaudEntry& EntryOf(const std::string& rate) {
    const auto entry = std::find_if(CONVERTER_BAUD_ENTRIES.begin(), CONVERTER_BAUD_ENTRIES.end(),
                                    [&](const ConverterBaudEntry& e) { return e.text == rate; });
    if (entry == CONVERTER_BAUD_ENTRIES.end()) {
        std::string rates;
        for (const ConverterBaudEntry& e : CONVERTER_BAUD_ENTRIES) rates += " " + std::string(e.text);
        throw UsageError("RATE is one of" + rates + ", not \"" + rate + "\"");
    }
    return *entry;
}

// The port opened afresh at its rate: does the converter answer there?
bool AnswersAt(const PortChoice& port) {
    // A new session is opened at port.baud for just this one query and closed again when the
    // function returns.
    BusStateAnswer answer;
    CliSession session(port, &answer);
    return QueryBusState(session, answer) == QueryOutcome::Answered;
}

// For example, a baud of 38400 gives "38400 baud".
std::string Rate(const PortChoice& port) { return std::to_string(port.baud) + " baud"; }

// Asks at the old rate before the change, so that nothing is sent to a converter that
// does not hear it, and again after it: an answer there means the change was not
// taken. Only then is the port opened at the new rate, and the converter asked there.
void ChangeAndConfirm(const PortChoice& before, const PortChoice& after, const SettingsPacket& change) {
    {
        // This session lives only inside the braces, so the port at the old rate is closed before
        // AnswersAt opens it again at the new rate.
        BusStateAnswer answer;
        CliSession session(before, &answer);
        // AskBusState throws if the converter is silent or sends only unreadable bytes at the old
        // rate, so the change is sent only to a converter that answered.
        AskBusState(session, answer, before);
        session.Send(change);
        const bool stillAnswers = QueryBusState(session, answer) == QueryOutcome::Answered;
        // When RATE equals the current rate, the converter should go on answering there. An answer
        // means success, with no reopening; silence means the change broke contact.
        if (after.baud == before.baud) {
            if (stillAnswers) return;
            throw CommandFailure(before.path + ": after the change the converter no longer answers at " + Rate(after));
        }
        // At a different rate, an answer at the old rate shows the change was not applied, so the
        // new rate is never tried.
        if (stillAnswers)
            throw CommandFailure(before.path + ": the converter still answers at " + Rate(before) + ", not at " +
                                 Rate(after) + ": it did not take the change");
    }
    // The converter answers at neither rate, so the error names both.
    if (!AnswersAt(after))
        throw CommandFailure(before.path + ": after the change the converter answers neither at " + Rate(after) +
                             " nor at " + Rate(before));
}

int RunSetBaud(const Arguments& args) {
    CheckPositionalCount(args, 1, 1);
    const ConverterBaudEntry& entry = EntryOf(args.Positionals()[0]);
    // The port and its current rate come from the global options and the settings file.
    const PortChoice before = ChoosePort(args, SettingsFile());
    const SettingsPacket change = BuildComBaudPacket(entry.code);
    // With the no-check option the packet goes out blind, and the command reports success without
    // confirming anything.
    if (args.Has(NO_CHECK_OPTION.name)) {
        SendPacket(before, change);
        return 0;
    }
    // The after copy keeps the path and everything else in before; only the baud differs, taken
    // from the chosen entry.
    PortChoice after = before;
    after.baud = static_cast<unsigned>(entry.baud);
    ChangeAndConfirm(before, after, change);
    // Prints, for example, "converter answered at 115200 baud after the change; use --baud 115200
    // from now on".
    std::printf("%s after the change; use --baud %u from now on\n", AnsweredAt(after).c_str(), after.baud);
    return 0;
}

}  // namespace

const Command& SetBaudCommand() {
    static const Command command{"set-baud", "change the converter's serial baud rate", USAGE, OPTIONS, RunSetBaud};
    return command;
}

}  // namespace tovrin::cli
