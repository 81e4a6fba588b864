// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/checked_command.h"

#include <cstdio>

#include "cli/cli_session.h"
#include "cli/converter_answer.h"
#include "cli/port_choice.h"
#include "cli/settings_file.h"

namespace tovrin::cli {

// With --no-check the command goes through SendPacket, which waits until it is written and prints
// nothing. Otherwise the session collects answers into a BusStateAnswer, and AskBusState runs
// after the command is sent.
void SendCheckedCommand(const Arguments& args, std::span<const uint8_t> command, const std::string& done) {
    const PortChoice port = ChoosePort(args, SettingsFile());
    if (args.Has(NO_CHECK_OPTION.name)) {
        SendPacket(port, command);
        return;
    }
    BusStateAnswer answer;
    CliSession session(port, &answer);
    session.Send(command);
    AskBusState(session, answer, port);
    std::printf("%s; %s\n", AnsweredAt(port).c_str(), done.c_str());
}

}  // namespace tovrin::cli
