// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/discovered_dbc.h"
#include "analysis/signal_discovery.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/ids_option.h"
#include "cli/log_input.h"
#include "cli/standard_output.h"

namespace tovrin::cli {
namespace {

// Reads a log, hands each frame whose identifier passes --ids to a SignalDiscovery, turns what it
// found into a DBC database and writes that database's text to standard output or to the --out
// file. Discover is called once, only after the whole log has been read, so every frame is taken
// before any signal is judged. With --out, standard output gets a summary line of message, signal
// and frame counts in place of the DBC text.
constexpr std::string_view USAGE_HEAD =
    "usage: tovrin-cli discover LOG [--out FILE] [--ids LIST]\n"
    "Finds the signals in the frames of a candump, ASC or CSV log and writes them as a DBC\n"
    "file: for each message, every field that changes, with its start bit, length, byte\n"
    "order and sign; counters, checksums, flags and enumerations are told apart. Each\n"
    "signal's comment starts with its kind (value, counter, checksum, flag, enum) and goes\n"
    "on with the evidence (\"checksum xor bytes 0-6\"). Bits that never change are left out.\n"
    "  --out FILE  writes the DBC file there and tells what it holds (default: the DBC file\n"
    "              goes to standard output)\n";

constexpr std::array<OptionSpec, 2> OPTIONS{{{"out", true}, IDS_OPTION}};

// Throws CommandFailure naming the path when the open, the write or the close fails. errno is
// saved right after the write because fclose may change it. fclose still runs whenever the file
// opened, since it is evaluated before `written`; its own error is reported only when the write
// itself succeeded, so a failed write always reports the write's error.
void WriteFile(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int error = errno;
    if (file && std::fclose(file) != 0 && written) throw CommandFailure(path + ": " + std::strerror(errno));
    if (!written) throw CommandFailure(path + ": " + std::strerror(error));
}

// Adds up the signals of every message for the --out summary; a database with no messages gives 0.
size_t SignalCount(const DbcDatabase& database) {
    size_t count = 0;
    for (const MessageDef& message : database.messages) count += message.signalDefs.size();
    return count;
}

int RunDiscover(const Arguments& args) {
    CheckPositionalCount(args, 1, 1);
    const IdFilter ids = IdsOption(args);
    SignalDiscovery discovery;
    ReadLogTellingProblems(args.Positionals()[0], [&](const FrameEvent& event) {
        if (ids.Passes(event.frame.id, event.frame.extended())) discovery.Take(event);
    });
    // The database is built once and used both for the text and for the message and signal counts
    // of the summary, so the two always agree.
    const DbcDatabase database = DiscoveredDatabase(discovery.Discover());
    const std::string text = DiscoveredDbcText(database);
    const std::optional<std::string> out = args.Value("out");
    if (!out) {
        Print(text);
    } else {
        WriteFile(*out, text);
        Print(*out + ": " + std::to_string(database.messages.size()) + " messages, " +
              std::to_string(SignalCount(database)) + " signals, from " + std::to_string(discovery.FramesTaken()) +
              " frames\n");
    }
    FlushOutput();
    return 0;
}

std::string Usage() { return std::string(USAGE_HEAD) + std::string(IDS_HELP); }

}  // namespace

const Command& DiscoverCommand() {
    static const std::string usage = Usage();
    static const Command command{"discover", "write a DBC file of the signals found in a log", usage, OPTIONS,
                                 RunDiscover};
    return command;
}

}  // namespace tovrin::cli
