// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "logs/byte_input.h"

namespace tovrin {

// Longer than any line a log writer makes; a file without line ends stops here
// instead of filling the memory.
inline constexpr size_t LOG_LINE_MAX = 64 * 1024;

struct TextLine {
    std::string_view text;  // without its line end; valid until the next line is asked for
    size_t number = 0;      // counted from 1, as an editor does
    bool tooLong = false;   // longer than LOG_LINE_MAX: `text` is empty and the rest of it skipped
};

// The lines of a byte input, ending in "\n" or "\r\n"; the last may have no line end.
class LineInput {
public:
    explicit LineInput(ByteInput& in);
    // False at the end of the input.
    bool Next(TextLine& line);
    // Where the line Next gave last begins, in bytes from the input's start.
    uint64_t LineStart() const { return m_lineStart; }

private:
    void Fill();  // reads more after the bytes not yet handed out

    ByteInput& m_in;
    std::vector<char> m_buffer;
    size_t m_begin = 0, m_end = 0;  // the bytes not yet handed out
    size_t m_number = 0;
    uint64_t m_dropped = 0;  // bytes of the input before the buffer's first
    uint64_t m_lineStart = 0;
    bool m_skipping = false;  // inside a line already told as too long
    bool m_ended = false;
};

}  // namespace tovrin
