// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/json_lines.h"

#include <cmath>

#include "logs/log_fields.h"
#include "signals/physical_text.h"
#include "text/escaped_text.h"

namespace tovrin::cli {
namespace {

const char* Bool(bool value) { return value ? "true" : "false"; }

std::string DataHex(const CanFrame& frame) {
    std::string hex;
    // A remote frame carries no bytes, so its data is the empty string whatever carried holds.
    if (frame.remote()) return hex;
    // Only the carried bytes are written, two hex digits each.
    for (size_t i = 0; i < frame.carried; ++i) AppendHexByte(hex, frame.data[i]);
    return hex;
}

// A reader takes "-0" for the integer 0; "-0.0" keeps the float's sign.
std::string NumberText(const SignalValue& value) {
    // NaN and the infinities become null, since JSON has no literal for them.
    if (!std::isfinite(value.physical)) return "null";
    // Negative zero compares equal to 0, so signbit is what tells it apart.
    if (value.physical == 0 && std::signbit(value.physical)) return "-0.0";
    return PhysicalText(value);
}

std::string SignalsObject(const FrameSignals& decoded) {
    std::string object = "{";
    for (const SignalValue& value : decoded.values) {
        // A comma goes before every pair but the first, known by the object still being just "{".
        if (object.size() > 1) object += ',';
        object += QuotedText(value.signal->name) + ':';
        object += NumberText(value);
    }
    return object + '}';
}

}  // namespace

JsonLines::JsonLines(const MessageIndex* messages) {
    if (messages) m_decoder.emplace(*messages);
}

std::string JsonLines::FrameLines(const FrameEvent& logged) {
    const CanFrame& frame = logged.frame;
    // Keys come in a fixed order: t, id in decimal, ext, rtr, dir, then channel when present,
    // data, and with a decoder message and signals.
    std::string line = "{\"t\":" + SecondsText(logged.epochMicros) + ",\"id\":" + std::to_string(frame.id) +
                       ",\"ext\":" + Bool(frame.extended()) + ",\"rtr\":" + Bool(frame.remote()) + ",\"dir\":\"" +
                       (logged.sent ? "tx" : "rx") + '"';
    // Channels count from 1; 0 leaves the key out.
    if (logged.channel != 0) line += ",\"channel\":" + std::to_string(logged.channel);
    line += ",\"data\":\"" + DataHex(frame) + '"';
    // message and signals are written only when a decoder exists, that is when messages were
    // given.
    if (m_decoder) {
        const FrameSignals decoded = m_decoder->Decode(frame);
        line += ",\"message\":";
        // An identifier in no loaded message gives "message":null.
        line += decoded.message ? QuotedText(decoded.message->name) : "null";
        line += ",\"signals\":" + SignalsObject(decoded);
    }
    return line + "}\n";
}

}  // namespace tovrin::cli
