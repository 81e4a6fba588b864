// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <string>

#include "cli/can_option_values.h"
#include "cli/checked_command.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/frame_syntax.h"
#include "cli/saved_can_settings.h"
#include "cli/settings_file.h"
#include "config/bit_timing.h"
#include "config/start_command.h"

namespace tovrin::cli {
namespace {

constexpr std::string_view USAGE =
    "usage: tovrin-cli start [--bitrate TEXT | --custom BS1:BS2:PRESCALER] [--type std|ext]\n"
    "                        [--mode normal|loopback|silent|loopback-silent] [--filter HEX8] [--mask HEX8] [--once]\n"
    "Configures the converter's CAN side and starts it, as the window's Set and Start does.\n"
    "  --bitrate TEXT   a standard rate: 1Mbps 800kbps 500kbps 400kbps 250kbps 200kbps 125kbps\n"
    "                   100kbps 50kbps 20kbps 10kbps 5kbps (case ignored)\n"
    "  --custom B1:B2:P custom timing: phase buffers in time quanta (1..16, 1..8), prescaler 1..1024\n"
    "  --type std|ext   identifiers the acceptance filter works on\n"
    "  --mode MODE      working mode\n"
    "  --filter HEX8    filter identifier, --mask HEX8 mask identifier (1 to 8 hex digits)\n"
    "  --once           no automatic retransmission\n"
    "Options left out take the values the window saved in cfgCANA.ini, then its defaults.\n"
    "Then asks the converter for its bus state and prints what was started:\n"
    "  converter answered at 2000000 baud; started at 500 kbit/s, standard, normal mode\n";

constexpr std::array<OptionSpec, 8> OPTIONS{{{"bitrate", true},
                                             {"custom", true},
                                             {"type", true},
                                             {"mode", true},
                                             {"filter", true},
                                             {"mask", true},
                                             {"once", false},
                                             NO_CHECK_OPTION}};

StartCommandInput InputFrom(const Arguments& args) {
    // Both rate options at once are refused before the saved settings are read.
    if (args.Has("bitrate") && args.Has("custom")) throw UsageError("give --bitrate or --custom, not both");
    // Saved values from cfgCANA.ini, or their defaults, are the base, and each option given
    // overrides its own field.
    StartCommandInput input = SavedStartInput(SettingsFile());
    if (const auto text = args.Value("bitrate")) {
        // A standard rate switches off custom timing even if the saved settings used it.
        input.customBitRate = false;
        input.standardEntry = StandardBitRateEntryOf(*text);
    }
    if (const auto text = args.Value("custom")) {
        const CustomTiming timing = CustomTimingOf(*text);
        input.customBitRate = true;
        // The synchronisation jump width comes from the parsed timing too, not from the saved
        // settings.
        input.sjwEntry = timing.sjwEntry;
        input.bs1Entry = timing.bs1Entry;
        input.bs2Entry = timing.bs2Entry;
        input.prescaler = timing.prescaler;
    }
    if (const auto text = args.Value("type")) input.frameTypeEntry = FrameTypeEntryOf(*text);
    if (const auto text = args.Value("mode")) input.workModeEntry = WorkModeEntryOf(*text);
    if (const auto text = args.Value("filter")) input.filterId = IdentifierArgument(*text, "--filter");
    if (const auto text = args.Value("mask")) input.maskId = IdentifierArgument(*text, "--mask");
    // Retransmission is taken only from --once. Without it noRetransmit is false, whatever was
    // saved.
    input.noRetransmit = args.Has("once");
    return input;
}

// The rate the timing gives, in the units of the options' texts: "500 kbit/s", "71.005 kbit/s".
std::string BitRateText(const StartCommandInput& input) {
    std::string text = FormatCanBitRate(StartedBitRate(input));
    // Cuts the four characters of "kbps" off the end, so a formatted "500kbps" becomes "500" and
    // then "500 kbit/s".
    text.erase(text.size() - std::string_view("kbps").size());
    return text + " kbit/s";
}

// "started at 500 kbit/s, standard, normal mode"
std::string StartedText(const StartCommandInput& input) {
    // Entry 0 is standard identifiers; any other entry is reported as extended.
    const bool standard = input.frameTypeEntry == 0;
    // An out-of-range mode entry, as a saved file can hold, is clamped to the last name so the
    // array is never read past its end.
    const std::string_view mode = WORK_MODE_NAMES[std::min<size_t>(input.workModeEntry, WORK_MODE_NAMES.size() - 1)];
    return "started at " + BitRateText(input) + (standard ? ", standard, " : ", extended, ") + std::string(mode) +
           " mode" + (input.noRetransmit ? ", no automatic retransmission" : "");
}

int RunStart(const Arguments& args) {
    CheckPositionalCount(args, 0, 0);
    const StartCommandInput input = InputFrom(args);
    const Checked<SettingsPacket> command = BuildStartCommand(input);
    if (!command.value) {
        // Only identifiers saved by hand can be too long: the options are checked.
        const bool filter = command.refusal.chinese == FILTER_ID_TOO_LONG_MESSAGE.chinese;
        throw UsageError(std::string("the saved ") + (filter ? "\"Filter ID\"" : "\"Mask ID\"") +
                         " of cfgCANA.ini has more than 8 characters: give " + (filter ? "--filter" : "--mask"));
    }
    // Sends the packet, then prints the started text after the converter's answer, for example
    // "started at 500 kbit/s, standard, normal mode".
    SendCheckedCommand(args, *command.value, StartedText(input));
    return 0;
}

}  // namespace

const Command& StartCommand() {
    static const Command command{"start", "configure and start the converter's CAN side", USAGE, OPTIONS, RunStart};
    return command;
}

}  // namespace tovrin::cli
