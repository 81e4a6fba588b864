// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli: the converter from a terminal or a script, one sub-command per run.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/checked_command.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "version/tovrin_version.h"

namespace {

using namespace tovrin::cli;

// A failed command exits 1, a usage error 2.
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

constexpr std::string_view GLOBAL_HELP =
    "Global options:\n"
    "  --port PATH   the converter's serial port: a device path, COM1..COM99 or \"virtual converter (demo)\"\n"
    "                (default: the port in cfgCANA.ini)\n"
    "  --baud RATE   the port's baud rate (default: the rate in cfgCANA.ini, else 2000000)\n"
    "  -h, --help    this text\n"
    "  --version     the version number\n";

// This order is the order the overview lists the commands in.
const std::vector<const Command*>& AllCommands() {
    static const std::vector<const Command*> commands{
        &PortsCommand(),      &StartCommand(),    &MonitorCommand(),     &SendCommand(),    &BusStateCommand(),
        &ReceiveIdsCommand(), &SetBaudCommand(),  &TransparentCommand(), &BridgeCommand(),  &PlayCommand(),
        &DecodeCommand(),     &StatsCommand(),    &CaptureCommand(),     &ConvertCommand(), &ObdCommand(),
        &UdsCommand(),        &DiscoverCommand(), &SniffCommand(),
    };
    return commands;
}

void PrintOverview(std::FILE* to) {
    std::fputs("usage: tovrin-cli [--port PATH] [--baud RATE] COMMAND [OPTIONS]\nCommands:\n", to);
    // Names are padded to 12 columns; the summary is printed by its length, since a string_view
    // need not end in a NUL.
    for (const Command* command : AllCommands())
        std::fprintf(to, "  %-12s %.*s\n", std::string(command->name).c_str(),
                     static_cast<int>(command->summary.size()), command->summary.data());
    std::fprintf(to, "%.*s'tovrin-cli COMMAND --help' tells more.\n", static_cast<int>(GLOBAL_HELP.size()),
                 GLOBAL_HELP.data());
}

// The first word that is neither an option nor the value of a global option.
size_t CommandPosition(const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        // The word after --port or --baud is skipped as its value, so in "--port COM3 monitor" the
        // command is found at 2.
        if (words[i] == "--port" || words[i] == "--baud")
            ++i;
        else if (!words[i].starts_with("-"))
            return i;
    }
    // No command word gives words.size(), which Run takes as no command.
    return words.size();
}

const Command* FindCommand(std::string_view name) {
    for (const Command* command : AllCommands())
        if (command->name == name) return command;
    return nullptr;
}

bool TakesOption(const Command& command, std::string_view name) {
    return std::any_of(command.options.begin(), command.options.end(),
                       [&](const OptionSpec& option) { return option.name == name; });
}

void PrintHelp(const Command& command) {
    std::fwrite(command.usage.data(), 1, command.usage.size(), stdout);
    // The --no-check help is added only for commands that take that option.
    if (TakesOption(command, NO_CHECK_OPTION.name)) std::fwrite(NO_CHECK_HELP.data(), 1, NO_CHECK_HELP.size(), stdout);
    std::fwrite(GLOBAL_HELP.data(), 1, GLOBAL_HELP.size(), stdout);
}

bool Holds(const std::vector<std::string>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

int PrintVersion() {
    std::printf("tovrin-cli %s\n", tovrin::VERSION);
    return 0;
}

int Run(std::vector<std::string> words) {
    const size_t position = CommandPosition(words);
    // Without a command, --version comes before help; the overview goes to stdout with exit 0 when
    // asked for, else to stderr with exit 2.
    if (position == words.size()) {
        if (Holds(words, "--version")) return PrintVersion();
        const bool help = Holds(words, "--help") || Holds(words, "-h");
        PrintOverview(help ? stdout : stderr);
        return help ? 0 : EXIT_USAGE;
    }
    const Command* command = FindCommand(words[position]);
    // An unknown command is a usage error without a command prefix, since no command was found.
    if (!command) throw UsageError("unknown command \"" + words[position] + "\" (see tovrin-cli --help)");
    // The command word is removed, so Arguments sees the global options and the command's own
    // words only.
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(position));
    try {
        const Arguments args(words, command->options);
        // --version wins over --help when both are given.
        if (args.Has("version")) return PrintVersion();
        if (args.Has("help")) {
            PrintHelp(*command);
            return 0;
        }
        return command->run(args);
    } catch (const UsageError& error) {
        // Every usage error the command throws gets its name in front and its help pointed to,
        // e.g. "send: ... (see tovrin-cli send --help)".
        throw UsageError(std::string(command->name) + ": " + error.what() + " (see tovrin-cli " +
                         std::string(command->name) + " --help)");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Frames are printed in blocks, flushed by the commands on a timer and at the end.
    static char buffer[1 << 16];
    // Full buffering with a 64 KiB buffer; it is static so it outlives every write to stdout,
    // including those at exit.
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tovrin-cli: %s\n", error.what());
        return EXIT_USAGE;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tovrin-cli: %s\n", error.what());
        return EXIT_FAILED;
    }
}
