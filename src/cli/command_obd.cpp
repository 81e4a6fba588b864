// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "app/profile.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/diagnostic_exchange.h"
#include "cli/port_choice.h"

namespace tovrin::cli {
namespace {

// Asks the OBD-II ECUs for mode 01 PIDs, the stored fault codes or the VIN, or clears the fault
// codes, and prints their answers. Requests turns the arguments into request payloads, and
// ConfirmClearing guards the clearing request. RunObd then hands the payloads to AskEcus with a
// builder that addresses each one to every ECU, on 11-bit or 29-bit identifiers as --extended
// chooses.
constexpr std::string_view USAGE =
    "usage: tovrin-cli obd PID... | --dtc | --clear-dtc [--yes] | --vin  [--extended]\n"
    "Asks every OBD-II ECU (on 7DF) and prints the answers, one line each, for example\n"
    "  tovrin-cli obd 0C 05\n"
    "  7E8 OBD 01 0C engine speed = 1725.5 rpm\n"
    "  7E8 OBD 01 05 coolant temperature = 83 \u00B0C\n"
    "No answer within 2 s (5 s after each \"response pending\"), or a negative one, is an\n"
    "error. The converter must be started on the bus.\n"
    "  PID          current data (mode 01) of these PIDs, in hex: 0C engine speed, 0D vehicle\n"
    "               speed, 05 coolant temperature, 00 20 40 the PIDs supported...\n"
    "  --dtc        the stored fault codes (mode 03)\n"
    "  --clear-dtc  clears the fault codes (mode 04), after asking on a terminal\n"
    "  --yes        clears without asking\n"
    "  --vin        the vehicle identification number (mode 09)\n"
    "  --extended   29-bit identifiers: asks on 18DB33F1, ECUs answer on 18DAF1xx\n";

constexpr std::array<OptionSpec, 5> OPTIONS{
    {{"dtc", false}, {"clear-dtc", false}, {"yes", false}, {"vin", false}, {"extended", false}}};

std::vector<Bytes> Requests(const Arguments& args) {
    // Counts the modes given, with a list of PIDs counting as one. Exactly one is allowed, so
    // --dtc together with --vin is refused, and so is giving none at all.
    const int modes = args.Has("dtc") + args.Has("clear-dtc") + args.Has("vin") + !args.Positionals().empty();
    if (modes != 1) throw UsageError("give PIDs, --dtc, --clear-dtc or --vin: one of them");
    if (args.Has("yes") && !args.Has("clear-dtc")) throw UsageError("--yes goes with --clear-dtc");
    // The mode bytes: 03 for stored codes, 04 to clear, 09 02 for the VIN; PIDs become 01 followed
    // by the PID.
    if (args.Has("dtc")) return {{0x03}};
    if (args.Has("clear-dtc")) return {{0x04}};
    if (args.Has("vin")) return {{0x09, 0x02}};
    std::vector<Bytes> requests;
    for (const std::string& pid : args.Positionals()) {
        // Each PID must be one or two hex digits: "0C" gives 0x0C and the request {01 0C}. "1FF",
        // "0G" or text stoul cannot read throws UsageError naming the word.
        const uint64_t value = [&] {
            size_t end = 0;
            try {
                const unsigned long v = std::stoul(pid, &end, 16);
                if (end == pid.size() && pid.size() <= 2) return static_cast<uint64_t>(v);
            } catch (const std::exception&) {
            }
            throw UsageError("\"" + pid + "\" is no PID: one or two hex digits");
        }();
        requests.push_back({0x01, static_cast<uint8_t>(value)});
    }
    return requests;
}

// Clearing wipes what a workshop may still need: asked on a terminal, refused elsewhere
// without --yes.
void ConfirmClearing(const Arguments& args) {
    if (args.Has("yes")) return;
    if (!::isatty(STDIN_FILENO))
        throw UsageError("--clear-dtc asks first on a terminal; give --yes to clear without asking");
    std::fputs("Clear the fault codes, freeze frames and test results of every ECU that answers? [y/N] ", stderr);
    char line[16] = {};
    // Only "y", "Y" or "yes" followed by the newline clears. End of input, a blank line or
    // anything else throws CommandFailure. The buffer holds 15 characters, so a longer line is cut
    // before its newline and refused.
    const bool read = std::fgets(line, sizeof line, stdin) != nullptr;
    const std::string answer(line);
    if (!read || (answer != "y\n" && answer != "Y\n" && answer != "yes\n")) throw CommandFailure("nothing cleared");
}

int RunObd(const Arguments& args) {
    const std::vector<Bytes> requests = Requests(args);
    // The arguments are checked and the consent obtained before a port is chosen, so a refusal
    // leaves the bus untouched.
    if (args.Has("clear-dtc")) ConfirmClearing(args);
    const bool extended = args.Has("extended");
    return AskEcus(ChoosePort(args, Profile()), requests, [&](const Bytes& request) {
        return DiagnosticRequest::ToEveryEcu(extended, request, DIAGNOSTIC_PADDING);
    });
}

}  // namespace

const Command& ObdCommand() {
    static const Command command{"obd", "ask the OBD-II ECUs for data, fault codes or the VIN", USAGE, OPTIONS, RunObd};
    return command;
}

}  // namespace tovrin::cli
