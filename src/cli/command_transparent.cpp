// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <string>

#include "cli/can_option_values.h"
#include "cli/checked_command.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/frame_syntax.h"
#include "cli/saved_can_settings.h"
#include "cli/settings_file.h"
#include "config/transparent.h"

namespace tovrin::cli {
namespace {

constexpr std::string_view USAGE =
    "usage: tovrin-cli transparent LOCAL REMOTE [--type std|ext]\n"
    "       tovrin-cli transparent --cancel [--type std|ext]\n"
    "Sets up transparent transmission between the local and the remote identifier (1 to 8 hex\n"
    "digits each), or cancels it. --type left out takes the frame type the window saved.\n"
    "Then asks the converter for its bus state and prints, for example:\n"
    "  converter answered at 2000000 baud; transparent transmission cancelled\n";

// --cancel takes no value; without it LOCAL and REMOTE must both be given.
constexpr std::array<OptionSpec, 3> OPTIONS{{{"type", true}, {"cancel", false}, NO_CHECK_OPTION}};

// For example, "transparent transmission between local 123 and remote 456, standard frames"; the
// identifiers appear as IdentifierArgument returned them.
std::string SetUpText(const TransparentDialogResult& setup, int frameTypeEntry) {
    if (!setup.confirmed) return "transparent transmission cancelled";
    return "transparent transmission between local " + setup.localId + " and remote " + setup.remoteId +
           (frameTypeEntry == 0 ? ", standard frames" : ", extended frames");
}

int RunTransparent(const Arguments& args) {
    TransparentDialogResult setup;
    // --cancel sends the same command unconfirmed, which takes no identifiers and so allows no
    // positionals.
    setup.confirmed = !args.Has("cancel");
    if (setup.confirmed) {
        CheckPositionalCount(args, 2, 2);
        setup.localId = IdentifierArgument(args.Positionals()[0], "LOCAL");
        setup.remoteId = IdentifierArgument(args.Positionals()[1], "REMOTE");
    } else {
        CheckPositionalCount(args, 0, 0);
    }
    const std::optional<std::string> type = args.Value("type");
    // The frame type comes from --type when given, else from the start settings saved in the
    // settings file.
    const int frameTypeEntry = type ? FrameTypeEntryOf(*type) : SavedStartInput(SettingsFile()).frameTypeEntry;
    const Checked<SettingsPacket> command = BuildTransparentCommand(setup, frameTypeEntry);
    // The packet is sent, then the converter is asked for its bus state, and the set-up text is
    // printed after its answer.
    SendCheckedCommand(args, command.value.value(), SetUpText(setup, frameTypeEntry));
    return 0;
}

}  // namespace

const Command& TransparentCommand() {
    static const Command command{"transparent", "set up or cancel transparent transmission", USAGE, OPTIONS,
                                 RunTransparent};
    return command;
}

}  // namespace tovrin::cli
