// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/frame_script.h"

#include <sstream>
#include <stdexcept>

#include "support/can_frames.h"

namespace tovrin::test {
namespace {

// Reads two hex digits per byte, so "0322F190" gives 03 22 F1 90. An odd count is rejected rather
// than padded, and an empty string gives no bytes.
Bytes Digits(const std::string& text) {
    if (text.size() % 2) throw std::invalid_argument("odd number of digits: " + text);
    Bytes bytes;
    for (size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace

// The time and the frame text must both be there. The direction word is optional, and anything but
// "T", including nothing, marks the frame as received.
FrameEvent ScriptFrame(const std::string& line) {
    std::istringstream words(line);
    double millis = 0;
    std::string frameText, direction;
    if (!(words >> millis >> frameText)) throw std::invalid_argument("unreadable frame line: " + line);
    words >> direction;
    const size_t hash = frameText.find('#');
    if (hash == std::string::npos) throw std::invalid_argument("no # in " + line);
    const std::string idText = frameText.substr(0, hash);
    FrameEvent event;
    // Milliseconds become microseconds, rounded to the nearest: 12.5 ms gives 12500.
    event.epochMicros = static_cast<int64_t>(millis * 1000 + 0.5);
    event.sent = direction == "T";
    // Only an eight-digit identifier counts as extended; any other length, such as "7E0", makes a
    // standard frame.
    event.frame = MakeFrame(static_cast<uint32_t>(std::stoul(idText, nullptr, 16)),
                            idText.size() == 8 ? FrameFormat::Extended : FrameFormat::Standard, FrameType::Data,
                            Digits(frameText.substr(hash + 1)));
    return event;
}

// The first bad line throws out of ScriptFrame, so no events come back for that script.
std::vector<FrameEvent> FrameScript(const std::vector<std::string>& lines) {
    std::vector<FrameEvent> events;
    for (const std::string& line : lines) events.push_back(ScriptFrame(line));
    return events;
}

}  // namespace tovrin::test
