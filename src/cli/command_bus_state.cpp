// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <string>

#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/converter_answer.h"
#include "cli/settings_file.h"
#include "records/bus_state_text.h"

namespace tovrin::cli {
namespace {

// Help text handed to the Command below; the 1 s it names is how long AskBusState waits.
constexpr std::string_view USAGE =
    "usage: tovrin-cli bus-state\n"
    "Asks the converter for its bus error state and prints its first report (waits 1 s at most).\n";

// The report's two lines end in CR LF, as the window's field shows them.
std::string WithLineFeeds(const std::string& text) {
    // Drops every CR and ends the text with one LF, so "A\r\nB" becomes "A\nB\n".
    std::string lines;
    for (const char c : text)
        if (c != '\r') lines += c;
    return lines + "\n";
}

// `answer` is the session's sink, so the bytes the session receives reach it while AskBusState
// waits for the first report. No positionals are accepted.
int RunBusState(const Arguments& args) {
    CheckPositionalCount(args, 0, 0);
    const PortChoice port = ChoosePort(args, SettingsFile());
    BusStateAnswer answer;
    CliSession session(port, &answer);
    const auto fields = AskBusState(session, answer, port);
    std::fputs(WithLineFeeds(BusStateText(fields, true)).c_str(), stdout);
    return 0;
}

}  // namespace

const Command& BusStateCommand() {
    static const Command command{"bus-state", "print the converter's bus error state", USAGE, {}, RunBusState};
    return command;
}

}  // namespace tovrin::cli
