// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/dbc_send.h"

#include <algorithm>
#include <vector>

#include "cli/cli_error.h"
#include "cli/dbc_files.h"
#include "signals/signal_encoder.h"

namespace tovrin::cli {
namespace {

// Splits each word at its first '=', so "Speed=a=b" sets signal "Speed" to "a=b". A word with no
// '=' or one starting with it ("=5") is a usage error; "Speed=" passes here with an empty value,
// left to the encoder.
std::vector<SignalSetting> SettingsOf(std::span<const std::string> words) {
    std::vector<SignalSetting> settings;
    for (const std::string_view word : words) {
        const size_t equals = word.find('=');
        if (equals == 0 || equals == std::string_view::npos)
            throw UsageError("\"" + std::string(word) + "\" is not SIGNAL=VALUE");
        settings.push_back({word.substr(0, equals), word.substr(equals + 1)});
    }
    return settings;
}

}  // namespace

CanFrame DbcFrameArgument(const Arguments& args) {
    const std::vector<std::string>& words = args.Positionals();
    // The settings are checked before any DBC file is read, so a malformed SIGNAL=VALUE word fails
    // at once. words[0] is the message name and every word after it a setting.
    const std::vector<SignalSetting> settings = SettingsOf(std::span(words).subspan(1));
    DbcSet dbc;
    LoadDbcFiles(args, dbc);
    const MessageDef* message = dbc.FindByName(words[0]);
    if (!message) throw UsageError("no message \"" + words[0] + "\" in the DBC files");
    const EncodedFrame encoded = EncodeMessage(*message, settings);
    if (!encoded.error.empty()) throw UsageError(encoded.error);

    CanFrame frame;
    frame.id = message->id;
    frame.format = message->extended ? FrameFormat::Extended : FrameFormat::Standard;
    // length and carried both take the encoded size, and the bytes are copied into the frame's
    // data from its start.
    frame.length = frame.carried = static_cast<uint8_t>(encoded.data.size());
    std::copy(encoded.data.begin(), encoded.data.end(), frame.data.begin());
    return frame;
}

}  // namespace tovrin::cli
