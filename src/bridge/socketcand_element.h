// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/can_frame.h"

namespace tovrin::bridge {

// One "< word word >" element. Malformed: an element that never fit (too long, or a
// "<" inside it); its words are then empty.
struct SocketcandElement {
    std::vector<std::string> words;
    bool malformed = false;
};

// Cuts a byte stream into elements by their brackets, whatever lies between them.
class SocketcandElementReader {
public:
    static constexpr size_t ELEMENT_MAX = 1024;

    void Append(std::string_view bytes);
    std::optional<SocketcandElement> Next();

private:
    void Complete(bool malformed);

    std::deque<SocketcandElement> m_ready;
    std::string m_inside;
    bool m_inElement = false;
    bool m_tooLong = false;
};

// "send ID LEN B0 .. Bn-1": ID 1 to 8 hex digits (extended when it has 8 digits or
// does not fit 11 bits), LEN 0..8, each byte one or two hex digits. Nothing when the
// words are not such a frame.
std::optional<CanFrame> ParseSocketcandSend(const std::vector<std::string>& words);

}  // namespace tovrin::bridge
