#include <array>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/dbc_files.h"
#include "cli/filter_option.h"
#include "cli/log_input.h"
#include "cli/signal_output.h"
#include "cli/standard_output.h"

namespace tovrin::cli {
namespace {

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
    "  --filter EXPR  only frames the expression passes, such as 'Brake.Pressed == 1'\n";

constexpr std::array<OptionSpec, 3> OPTIONS{{DBC_OPTION, {"format", true}, FILTER_OPTION}};

int RunDecode(const Arguments& args) {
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
    size_t frames = 0;
    ReadLogTellingProblems(path, [&](const FrameEvent& logged) {
        ++frames;
        if (!filter || filter->Matches(logged)) Print(text->FrameLines(logged));
    });
    Print(text->Closing());
    FlushOutput();
    if (frames == 0) throw CommandFailure(NoFramesText(path));
    return 0;
}

}  // namespace

const Command& DecodeCommand() {
    static const Command command{"decode", "print the signal values of a log's frames", USAGE, OPTIONS, RunDecode};
    return command;
}

}  // namespace tovrin::cli
