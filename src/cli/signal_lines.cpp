#include "cli/signal_lines.h"

#include "logs/candump_frame.h"
#include "logs/log_fields.h"
#include "signals/physical_text.h"
#include "text/escaped_text.h"

namespace tovrin::cli {
namespace {

std::string QuotedText(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : EscapedText(text)) {
        if (c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::string UnitText(const std::string& unit) {
    const bool plain = unit.find_first_of(" \"") == std::string::npos && EscapedText(unit) == unit;
    return plain ? unit : QuotedText(unit);
}

}  // namespace

std::string SignalLines::FrameLines(const FrameEvent& logged) {
    std::string line = SecondsText(logged.epochMicros) + ' ';
    const FrameSignals decoded = m_decoder.Decode(logged.frame);
    if (!decoded.message) return line + CandumpFrameText(logged.frame) + '\n';
    line += decoded.message->name;
    for (const SignalValue& value : decoded.values) {
        line += ' ' + value.signal->name + '=';
        line += value.text ? QuotedText(*value.text) : PhysicalText(value) + UnitText(value.signal->unit);
    }
    return line + '\n';
}

}  // namespace tovrin::cli
