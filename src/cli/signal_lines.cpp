// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/signal_lines.h"

#include "logs/candump_frame.h"
#include "logs/log_fields.h"
#include "signals/physical_text.h"
#include "text/escaped_text.h"

namespace tovrin::cli {
namespace {

// A bare word where it can be one, else quoted: breaking holds what would end the word.
std::string WordText(const std::string& text, const char* breaking) {
    const bool plain = text.find_first_of(breaking) == std::string::npos && EscapedText(text) == text;
    return plain ? text : QuotedText(text);
}

}  // namespace

std::string SignalLines::FrameLines(const FrameEvent& logged) {
    std::string line = SecondsText(logged.epochMicros) + ' ';
    const FrameSignals decoded = m_decoder.Decode(logged.frame);
    if (!decoded.message) return line + CandumpFrameText(logged.frame) + '\n';
    line += WordText(decoded.message->name, " \"");
    for (const SignalValue& value : decoded.values) {
        line += ' ' + WordText(value.signal->name, " \"=") + '=';
        line += value.text ? QuotedText(*value.text) : PhysicalText(value) + WordText(value.signal->unit, " \"");
    }
    return line + '\n';
}

}  // namespace tovrin::cli
