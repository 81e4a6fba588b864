// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/protocol_decode.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "cli/cli_error.h"
#include "cli/log_input.h"
#include "cli/protocol_lines.h"
#include "cli/standard_output.h"
#include "protocols/protocol_decoder.h"

namespace tovrin::cli {
namespace {

// "--protocol uds --protocol obd" or "--protocol uds,obd".
ProtocolChoice ChoiceOf(const Arguments& args) {
    ProtocolChoice choice;
    // The option may be given several times. Each value is split at commas, so "uds,obd" and two
    // --protocol options give the same choice.
    for (const std::string& value : args.Values(PROTOCOL_OPTION.name)) {
        // The loop runs while start <= size, so an empty part still yields a name. For "uds," the
        // names are "uds", then "" at start 4; start then becomes 5 and the loop ends. The empty
        // name goes to ProtocolNamed like any other.
        for (size_t start = 0; start <= value.size();) {
            // find gives npos when no comma is left; min turns that into the value's end, so the
            // last name is taken whole.
            const size_t comma = std::min(value.find(',', start), value.size());
            const std::string name = value.substr(start, comma - start);
            start = comma + 1;
            const std::optional<Protocol> protocol = ProtocolNamed(name);
            if (!protocol) throw UsageError("--protocol takes isotp, uds, obd or j1939, not \"" + name + "\"");
            // A name given twice only sets the same flag again.
            switch (*protocol) {
                case Protocol::IsoTp:
                    choice.isoTp = true;
                    break;
                case Protocol::Uds:
                    choice.uds = true;
                    break;
                case Protocol::Obd:
                    choice.obd = true;
                    break;
                case Protocol::J1939:
                    choice.j1939 = true;
                    break;
            }
        }
    }
    return choice;
}

std::vector<IsoTpPair> PairsOf(const Arguments& args) {
    const std::optional<std::string> text = args.Value(ISOTP_OPTION.name);
    // Without --isotp the list of pairs is empty.
    if (!text) return {};
    try {
        return ParseIsoTpPairs(*text);
    } catch (const std::invalid_argument& error) {
        // A parse problem is raised again as a UsageError naming the option, so it is reported as
        // a command-line mistake.
        throw UsageError(std::string("--isotp: ") + error.what());
    }
}

}  // namespace

int DecodeProtocols(const Arguments& args) {
    // Exactly one positional is taken: the log to read.
    CheckPositionalCount(args, 1, 1);
    // --dbc belongs to signal decoding; this command refuses it instead of ignoring it.
    if (args.Has("dbc")) throw UsageError("give --dbc or --protocol, not both");
    const ProtocolChoice choice = ChoiceOf(args);
    const std::vector<IsoTpPair> pairs = PairsOf(args);
    const std::string format = args.Value("format").value_or("text");
    const std::unique_ptr<ProtocolLines> lines = MakeProtocolLines(format);
    // A null from MakeProtocolLines means the format name is not text or json.
    if (!lines) throw UsageError("--format takes text|json with --protocol, not \"" + format + "\"");

    // Message by message as the log is read: a log of hours takes no memory.
    ProtocolDecoder decoder(choice, pairs, [&](DecodedMessage&& message) { Print(lines->Line(message)); });
    // Frames are fed in the order the log holds them.
    ReadLogTellingProblems(args.Positionals()[0], [&](const FrameEvent& logged) { decoder.Feed(logged); });
    // Called once, after the last frame, and before FlushOutput, so any line it causes to be
    // printed is flushed too.
    decoder.Finish();
    FlushOutput();
    return 0;
}

}  // namespace tovrin::cli
