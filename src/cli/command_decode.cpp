// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/dbc_files.h"
#include "cli/filter_option.h"
#include "cli/log_input.h"
#include "cli/protocol_decode.h"
#include "cli/signal_output.h"
#include "cli/standard_output.h"

namespace tovrin::cli {
namespace {

// Help text handed to the Command below; it covers both the signal mode and the --protocol mode.
constexpr std::string_view USAGE =
    "usage: tovrin-cli decode --dbc FILE [--dbc FILE...] LOG [--format signals|json] [--filter EXPR]\n"
    "Prints the signal values of every frame of a log, without a port: candump, ASC, CSV, TRC,\n"
    "BLF, pcap or pcapng, also gzip-compressed.\n"
    "Lines of the log that cannot be read are told and left out; so is what a DBC file\n"
    "holds that cannot be used.\n"
    "  --dbc FILE   the messages to decode with; give it again for more files (of two\n"
    "               messages with one identifier the earlier file's counts)\n"
    "  --format F   signals (one line per frame: TIME MESSAGE SIGNAL=VALUE..., the default)\n"
    "               or json (one object per frame; without --dbc, the frames alone)\n"
    "  --filter EXPR  only frames the expression passes, such as 'Brake.Pressed == 1'\n"
    "       tovrin-cli decode --protocol isotp|uds|obd|j1939 [--protocol ...] LOG [--isotp PAIRS]\n"
    "                         [--format text|json]\n"
    "Prints the messages of protocols above CAN instead, one per line: ISO-TP transfers put\n"
    "together, UDS and OBD-II requests and answers, J1939 parameter groups (transport sessions\n"
    "put together). A message is printed once, as OBD-II or UDS when chosen and it is one,\n"
    "else as ISO-TP; broken transfers as errors with the bytes that came.\n"
    "  --protocol P isotp, uds, obd or j1939; give it again (or P,P) for more\n"
    "  --isotp PAIRS  identifier pairs that speak ISO-TP beside the OBD-II ones and those\n"
    "               found: 7E0:7E8,18DA10F1:18DAF110; 6F1/12:612/F1 with address bytes\n"
    "  --format F   text (TIME PROTOCOL SRC>DST SUMMARY, the default) or json (one object per\n"
    "               message: t, protocol, src, dst, pgn, priority, data, text or error)\n";

constexpr std::array<OptionSpec, 5> OPTIONS{
    {DBC_OPTION, {"format", true}, FILTER_OPTION, PROTOCOL_OPTION, ISOTP_OPTION}};

// --protocol hands the whole command to DecodeProtocols before any check here, while --isotp
// without it is rejected. The output is made before the DBC files load, so an unknown --format
// fails without reading them. It gets dbc.Index() because dbc lives for the whole function. The
// filter is compiled after loading, so it can name DBC signals.
int RunDecode(const Arguments& args) {
    if (args.Has(PROTOCOL_OPTION.name)) return DecodeProtocols(args);
    if (args.Has(ISOTP_OPTION.name)) throw UsageError("--isotp goes with --protocol");
    CheckPositionalCount(args, 1, 1);
    DbcSet dbc;
    const bool decoding = args.Has("dbc");
    const std::string format = args.Value("format").value_or("signals");
    const std::unique_ptr<LogText> text = MakeSignalOutput(format, decoding ? &dbc.Index() : nullptr);
    if (!text) throw UsageError("--format takes signals|json, not \"" + format + "\"");
    if (decoding) LoadDbcFiles(args, dbc);
    std::optional<FilterProgram> filter = FilterOf(args, decoding ? &dbc : nullptr);

    // Frame by frame as the log is read: a log of hours takes no memory.
    const std::string& path = args.Positionals()[0];
    Print(text->Opening());
    // Counts every frame read, passed by the filter or not. A filter that matches nothing still
    // succeeds; only a log without frames fails.
    size_t frames = 0;
    ReadLogTellingProblems(path, [&](const FrameEvent& logged) {
        ++frames;
        if (!filter || filter->Matches(logged)) Print(text->FrameLines(logged));
    });
    // The closing is printed even for an empty log, so the output stays complete before the
    // failure is thrown.
    Print(text->Closing());
    FlushOutput();
    if (frames == 0) throw CommandFailure(NoFramesText(path));
    return 0;
}

}  // namespace

// A function-local static, built on first call.
const Command& DecodeCommand() {
    static const Command command{"decode", "print the signal values or protocol messages of a log", USAGE, OPTIONS,
                                 RunDecode};
    return command;
}

}  // namespace tovrin::cli
