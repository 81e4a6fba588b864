// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/line_input.h"

#include <cstring>

namespace tovrin {
namespace {
// Cuts a byte input into lines held in one fixed buffer of LOG_LINE_MAX plus one mebibyte. Next
// hands out views into the buffer. Before reading more, Fill moves the bytes not yet handed out to
// the buffer's front, which is why a line's view lasts only until the next call. m_dropped adds up
// the bytes moved past, so LineStart stays an offset in the whole input.
constexpr size_t CHUNK = 1 << 20;
}  // namespace

LineInput::LineInput(ByteInput& in) : m_in(in), m_buffer(LOG_LINE_MAX + CHUNK) {}

void LineInput::Fill() {
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_dropped += m_begin;
        m_begin = 0;
    }
    // Unread bytes never exceed LOG_LINE_MAX when this is reached, so at least CHUNK bytes are
    // free; a read of 0 marks the end for good.
    const size_t n = m_in.Read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    m_end += n;
    m_ended = n == 0;
}

bool LineInput::Next(TextLine& line) {
    for (;;) {
        const char* start = m_buffer.data() + m_begin;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', m_end - m_begin));
        if (m_skipping) {
            m_begin = newline ? static_cast<size_t>(newline - m_buffer.data()) + 1 : m_end;
            m_skipping = !newline;
            if (newline) continue;
            if (m_ended) return false;
            Fill();
            continue;
        }
        size_t length = newline ? static_cast<size_t>(newline - start) : m_end - m_begin;
        // Reported once, with an empty text and its own number; the first LOG_LINE_MAX bytes are
        // dropped now and the rest up to the newline while skipping.
        if (length > LOG_LINE_MAX) {
            line = {{}, ++m_number, true};
            m_lineStart = m_dropped + m_begin;
            m_begin += LOG_LINE_MAX;
            m_skipping = true;
            return true;
        }
        if (!newline && !m_ended) {
            Fill();
            continue;
        }
        // Input that ends right after a newline gives no empty last line.
        if (!newline && length == 0) return false;
        m_lineStart = m_dropped + m_begin;
        m_begin += length + (newline ? 1 : 0);
        // A \r just before the \n is dropped, so "\r\n" line ends read like "\n" ones.
        if (length > 0 && start[length - 1] == '\r') --length;
        line = {{start, length}, ++m_number, false};
        return true;
    }
}

}  // namespace tovrin
