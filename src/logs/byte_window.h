// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "logs/byte_input.h"

namespace tovrin {

// A binary log's bytes seen through a window that moves forward: look at what comes
// next, then step over it. Offsets count from the start of the input.
class ByteWindow {
public:
    explicit ByteWindow(ByteInput& in) : m_in(in) {}
    // The next `size` bytes, or fewer at the end of the input; valid until the next Peek or Skip.
    std::string_view Peek(size_t size);
    void Skip(size_t size);
    uint64_t Offset() const { return m_offset; }

private:
    ByteInput& m_in;
    std::string m_buffer;
    size_t m_at = 0;  // where the next byte is in the buffer
    uint64_t m_offset = 0;
    bool m_ended = false;
};

}  // namespace tovrin
