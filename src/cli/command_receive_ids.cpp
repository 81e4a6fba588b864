// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <string>
#include <vector>

#include "cli/checked_command.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/frame_syntax.h"
#include "config/receive_id_filter.h"

namespace tovrin::cli {
namespace {

// Sends the converter the identifiers it should pass to the host, or, when none are given, the
// packet that lets every identifier pass. SendCheckedCommand then sends the packet and prints what
// the converter now receives.
constexpr std::string_view USAGE =
    "usage: tovrin-cli receive-ids [ID...]\n"
    "Lets only frames with these identifiers (1 to 8 hex digits each, at most 10) reach the host;\n"
    "without any, every identifier passes again. Then asks the converter for its bus state\n"
    "and prints, for example: converter answered at 2000000 baud; receives only 123, 18FF0001\n";

constexpr std::array<OptionSpec, 1> OPTIONS{{NO_CHECK_OPTION}};

// "receives only 123, 18FF0001", or "receives every identifier"
std::string ReceivesText(const std::vector<std::string>& ids) {
    if (ids.empty()) return "receives every identifier";
    std::string text = "receives only ";
    for (size_t i = 0; i < ids.size(); ++i) text += (i ? ", " : "") + ids[i];
    return text;
}

int RunReceiveIds(const Arguments& args) {
    // Allows up to RECEIVE_ID_ROW_LIMIT identifiers, and each word goes through IdentifierArgument
    // before the packet is built.
    CheckPositionalCount(args, 0, RECEIVE_ID_ROW_LIMIT);
    std::vector<std::string> ids;
    for (const std::string& word : args.Positionals()) ids.push_back(IdentifierArgument(word, "an identifier"));
    // An empty list sends the disable packet, so every identifier passes again. The same list is
    // used for the printed text, so the message matches what was sent.
    const Bytes packet = ids.empty() ? BuildDisableReceiveIds() : BuildEnableReceiveIds(ids).value.value();
    SendCheckedCommand(args, packet, ReceivesText(ids));
    return 0;
}

}  // namespace

const Command& ReceiveIdsCommand() {
    static const Command command{"receive-ids", "pass only frames with the given identifiers", USAGE, OPTIONS,
                                 RunReceiveIds};
    return command;
}

}  // namespace tovrin::cli
