// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/socketcand_element.h"

#include <cstdint>

#include "bridge/hex_text.h"

namespace tovrin::bridge {
namespace {

// An identifier above this value cannot be standard, so ParseSocketcandSend marks it extended.
constexpr uint32_t STANDARD_ID_MAX = 0x7FF;
constexpr uint32_t EXTENDED_ID_MAX = 0x1FFFFFFF;
// An identifier written with exactly this many digits counts as extended even when its value fits
// 11 bits, as with "00000123".
constexpr size_t EXTENDED_ID_DIGITS = 8;
constexpr size_t CLASSIC_DATA_MAX = 8;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits on runs of whitespace, so "  send  123 " gives {"send", "123"} with no empty words, and
// all-blank text gives none.
std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !IsSpace(text[i])) ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

}  // namespace

// State survives between calls: an element split across two reads is gathered in m_inside and
// finished by the later call.
void SocketcandElementReader::Append(std::string_view bytes) {
    for (const char c : bytes) {
        if (!m_inElement) {
            // Between elements only whitespace belongs; anything else is passed over.
            if (c == '<') {
                m_inElement = true;
                m_inside.clear();
                m_tooLong = false;
            }
        } else if (c == '>') {
            // An element that overran ELEMENT_MAX is still queued, as malformed, so the session
            // can answer it with an error.
            Complete(m_tooLong);
        } else if (c == '<') {
            // Complete has just set m_inElement to false, so it must be set back here; the stray
            // "<" opens a fresh element, and m_inside was already emptied by Complete.
            Complete(true);  // the element before it never closed
            m_inElement = true;
        } else if (m_inside.size() < ELEMENT_MAX) {
            m_inside += c;
        } else {
            m_tooLong = true;
        }
    }
}

void SocketcandElementReader::Complete(bool malformed) {
    SocketcandElement element;
    element.malformed = malformed;
    // Only a well-formed element gets words; a malformed one keeps its words empty.
    if (!malformed) element.words = SplitWords(m_inside);
    m_ready.push_back(std::move(element));
    m_inElement = false;
    m_inside.clear();
    m_tooLong = false;
}

// Elements come out in the order their ">" (or the next "<") arrived.
std::optional<SocketcandElement> SocketcandElementReader::Next() {
    if (m_ready.empty()) return std::nullopt;
    SocketcandElement element = std::move(m_ready.front());
    m_ready.pop_front();
    return element;
}

std::optional<CanFrame> ParseSocketcandSend(const std::vector<std::string>& words) {
    if (words.size() < 3 || words[0] != "send") return std::nullopt;
    const auto id = ParseHexDigits(words[1]);
    if (!id || *id > EXTENDED_ID_MAX) return std::nullopt;
    // LEN must be a single character "0" to "8", so "08" and "9" are refused.
    if (words[2].size() != 1 || words[2][0] < '0' || words[2][0] > '8') return std::nullopt;
    const size_t length = static_cast<size_t>(words[2][0] - '0');
    // The word count must match LEN exactly: "send 123 2 AA BB" has 5 words, which is 3 + 2.
    if (words.size() != 3 + length) return std::nullopt;

    CanFrame frame;
    frame.id = *id;
    // "send 1FF 0" is standard, "send 800 0" is extended because 0x800 > 0x7FF, and "send 00000001
    // 0" is extended by its digit count.
    const bool extended = words[1].size() == EXTENDED_ID_DIGITS || *id > STANDARD_ID_MAX;
    frame.format = extended ? FrameFormat::Extended : FrameFormat::Standard;
    frame.length = frame.carried = static_cast<uint8_t>(length);
    for (size_t i = 0; i < length && i < CLASSIC_DATA_MAX; ++i) {
        const auto byte = ParseHexDigits(words[3 + i]);
        // A byte word longer than two characters is refused even when ParseHexDigits accepts it.
        if (!byte || words[3 + i].size() > 2) return std::nullopt;
        frame.data[i] = static_cast<uint8_t>(*byte);
    }
    return frame;
}

}  // namespace tovrin::bridge
