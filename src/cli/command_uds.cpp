// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cctype>
#include <stdexcept>
#include <string>

#include "app/profile.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/diagnostic_exchange.h"
#include "cli/port_choice.h"

namespace tovrin::cli {
namespace {

constexpr std::string_view USAGE =
    "usage: tovrin-cli uds --tx ID --rx ID HEX...\n"
    "Sends one UDS request to an ECU over ISO-TP and prints its decoded answer, for example\n"
    "  tovrin-cli uds --tx 7E0 --rx 7E8 22 F1 90\n"
    "  7E8 ReadDataByIdentifier F190 VIN = WVWZZZ1JZ3W386752\n"
    "A request of several frames follows the ECU's flow control (block size, STmin); an answer\n"
    "of several gets this end's. No answer within 2 s (5 s after each \"response pending\"),\n"
    "or a negative one, is an error. The converter must be started on the bus.\n"
    "  --tx ID      the identifier the request goes out on (hex; 8 digits: 29 bits); ID/XX\n"
    "               for extended addressing with target address XX\n"
    "  --rx ID      the identifier the ECU answers on, written the same way\n"
    "  HEX          the request's bytes: 22 F1 90, or 22F190\n";

// Both options take a value and both are required, which Addresses checks.
constexpr std::array<OptionSpec, 2> OPTIONS{{{"tx", true}, {"rx", true}}};

// Joins all words into one string of digits, dropping dots. So "22 F1 90", "22F190" and "22.F1.90"
// all give the bytes 0x22 0xF1 0x90. An empty or odd count of digits is refused.
Bytes RequestBytes(const std::vector<std::string>& words) {
    std::string digits;
    for (const std::string& word : words)
        for (const char c : word)
            if (c != '.') digits += c;
    if (digits.empty() || digits.size() % 2) throw UsageError("the request is whole bytes of hex digits");
    Bytes bytes;
    for (size_t i = 0; i < digits.size(); i += 2) {
        // Checks both characters of each pair, so stoul only ever sees two hex digits and cannot
        // skip spaces or stop early.
        if (!std::isxdigit(static_cast<unsigned char>(digits[i])) ||
            !std::isxdigit(static_cast<unsigned char>(digits[i + 1])))
            throw UsageError("\"" + digits.substr(i, 2) + "\" is no hex byte");
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

IsoTpPair Addresses(const Arguments& args) {
    const std::optional<std::string> tx = args.Value("tx"), rx = args.Value("rx");
    if (!tx || !rx) throw UsageError("give --tx and --rx");
    try {
        // Both options are joined as "tx:rx" for the pair parser, and only its first pair is used.
        // The parser's invalid_argument is turned into a usage error naming both options.
        return ParseIsoTpPairs(*tx + ":" + *rx).at(0);
    } catch (const std::invalid_argument& error) {
        throw UsageError(std::string("--tx/--rx: ") + error.what());
    }
}

int RunUds(const Arguments& args) {
    // At least one word of request bytes is required, with no upper limit.
    CheckPositionalCount(args, 1, SIZE_MAX);
    const IsoTpPair addresses = Addresses(args);
    const Bytes bytes = RequestBytes(args.Positionals());
    // AskEcus is given one request; the lambda wraps it for the tx and rx identifiers with the
    // diagnostic padding. The exit status is whatever AskEcus returns.
    return AskEcus(ChoosePort(args, Profile()), {bytes}, [&](const Bytes& request) {
        return DiagnosticRequest(addresses.first, addresses.second, request, DIAGNOSTIC_PADDING);
    });
}

}  // namespace

const Command& UdsCommand() {
    static const Command command{"uds", "send a UDS request to an ECU and print its answer", USAGE, OPTIONS, RunUds};
    return command;
}

}  // namespace tovrin::cli
