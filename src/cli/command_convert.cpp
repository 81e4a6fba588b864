// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/log_input.h"
#include "logs/log_conversion.h"
#include "logs/log_formats.h"

namespace tovrin::cli {
namespace {

// Help text handed to the Command below.
constexpr std::string_view USAGE =
    "usage: tovrin-cli convert IN OUT\n"
    "                          [--format candump|candump-direction|asc|csv|trc|trc-1.1|blf|pcap|pcapng]\n"
    "Writes the frames of a log in any format Tovrin reads (candump, ASC, CSV, TRC, BLF, pcap,\n"
    "pcapng; a gzip file of any of them) to OUT, in the format OUT's name asks for (.log .asc\n"
    ".csv .trc .blf .pcap .pcapng; a name ending in .gz is written through gzip) or the one\n"
    "--format names. Frames, times (to the microsecond), directions and channels stay as they\n"
    "are; what OUT's format cannot hold is said once. Lines that cannot be read are told and\n"
    "left out. On a terminal a line shows the progress.\n"
    "  --format F   the format to write, whatever OUT's name: trc is version 2.1; candump has\n"
    "               no direction, candump-direction ends each line in T or R\n";

constexpr std::array<OptionSpec, 1> OPTIONS{{{"format", true}}};
constexpr auto PROGRESS_PERIOD = std::chrono::milliseconds(250);

// --format wins over OUT's name. Only without it does the file name pick the format, and a name
// that names none is a UsageError.
const LogWriteFormat& WriteFormatOf(const Arguments& args, const std::string& out) {
    if (const auto name = args.Value("format")) {
        if (const LogWriteFormat* format = FindLogWriteFormat(*name)) return *format;
        throw UsageError("--format takes " + LogWriteFormatNames() + ", not \"" + *name + "\"");
    }
    if (const LogWriteFormat* format = LogWriteFormatForPath(out)) return *format;
    throw UsageError("the name " + out + " asks for no format Tovrin writes: give --format");
}

// Any error counts as different files, for example when OUT does not exist yet.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// "\r1234567 frames read" on a terminal, at most a few times a second.
class ConvertProgress {
public:
    // Draws only on a terminal and at most once per PROGRESS_PERIOD. m_drawn starts at the clock's
    // epoch, so the first call on a terminal draws.
    void Show(uint64_t frames) {
        const auto now = std::chrono::steady_clock::now();
        if (!m_terminal || now - m_drawn < PROGRESS_PERIOD) return;
        m_drawn = now;
        std::fprintf(stderr, "\r%llu frames read", static_cast<unsigned long long>(frames));
        m_shown = true;
    }
    // CR goes back to the line's start and ESC [K erases it, so later messages start on a clean
    // line.
    void Clear() {
        if (m_shown) std::fputs("\r\033[K", stderr);
        m_shown = false;
    }

private:
    bool m_terminal = isatty(STDERR_FILENO) == 1;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_drawn{};
};

// The gzip and same-file checks come before the input is opened and before FileOutput is made on
// OUT. After the conversion, the progress line is cleared, reading finishes and the output closes,
// then read problems are told and any error is thrown.
int RunConvert(const Arguments& args) {
    CheckPositionalCount(args, 2, 2);
    const std::string& in = args.Positionals()[0];
    const std::string& out = args.Positionals()[1];
    const LogWriteFormat& format = WriteFormatOf(args, out);
    // Only text formats go through gzip, so a binary format with a .gz name is a UsageError.
    if (!format.text && NamesGzip(out)) throw UsageError(std::string(format.name) + " is not written through gzip");
    if (SameFile(in, out)) throw CommandFailure(in + " and " + out + " are the same file");

    BusLog report;
    OpenedLog opened(in, report);
    if (!opened.reader) throw CommandFailure(report.error);
    FileOutput output(out);
    const std::unique_ptr<LogWriter> writer = format.writer(output);
    LostDetails lost(format.name, format.holds);
    ConvertProgress progress;
    const uint64_t written = ConvertLog(*opened.reader, *writer, {}, lost, [&](uint64_t n) { progress.Show(n); });
    progress.Clear();
    opened.Finish();
    const std::string outputError = output.Close();
    TellReadProblems(report, in);
    if (!report.error.empty()) throw CommandFailure(report.error);
    if (!outputError.empty()) throw CommandFailure(outputError);
    for (const std::string& note : lost.Notes())
        std::fprintf(stderr, "tovrin-cli: %s: %s\n", out.c_str(), note.c_str());
    // With no frames written, the output file is removed so no empty log is left, and the command
    // fails.
    if (written == 0) {
        std::filesystem::remove(out);
        throw CommandFailure(NoFramesText(in));
    }
    // format.name is printed with its size and data, since it is given as a size and data rather
    // than a terminated string.
    std::printf("converted %llu frames from %s to %s (%.*s)\n", static_cast<unsigned long long>(written), in.c_str(),
                out.c_str(), static_cast<int>(format.name.size()), format.name.data());
    return 0;
}

}  // namespace

const Command& ConvertCommand() {
    static const Command command{"convert", "write a log's frames in another format", USAGE, OPTIONS, RunConvert};
    return command;
}

}  // namespace tovrin::cli
