// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/byte_window.h"

#include <algorithm>

namespace tovrin {
namespace {
// The least amount asked of the input on each refill.
constexpr size_t CHUNK = 1 << 18;
}  // namespace

std::string_view ByteWindow::Peek(size_t size) {
    // Consumed bytes are dropped before each refill so the buffer holds only what is still ahead;
    // once a read returns 0 the input is never read again.
    while (m_buffer.size() - m_at < size && !m_ended) {
        m_buffer.erase(0, m_at);
        m_at = 0;
        const size_t have = m_buffer.size();
        m_buffer.resize(have + std::max(CHUNK, size - have));
        const size_t n = m_in.Read(m_buffer.data() + have, m_buffer.size() - have);
        m_buffer.resize(have + n);
        m_ended = n == 0;
    }
    return std::string_view(m_buffer).substr(m_at, size);
}

void ByteWindow::Skip(size_t size) {
    while (size > 0) {
        // Steps at most one CHUNK at a time so a long skip never buffers it whole; at the end of
        // the input it stops short, and the offset counts only what was skipped.
        const size_t step = std::min(size, std::max<size_t>(Peek(std::min(size, CHUNK)).size(), 0));
        if (step == 0) return;
        m_at += step;
        m_offset += step;
        size -= step;
    }
}

}  // namespace tovrin
