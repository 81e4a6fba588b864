// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/spliced_input.h"

#include <algorithm>

namespace tovrin {

// With no head to read, the file starts straight at `from`.
SplicedInput::SplicedInput(const std::string& path, uint64_t headBytes, uint64_t from)
    : m_file(path, std::ios::binary), m_headLeft(headBytes), m_from(from) {
    if (m_headLeft == 0) m_file.seekg(static_cast<std::streamoff>(m_from));
}

size_t SplicedInput::Read(char* into, size_t size) {
    if (!m_file) return 0;
    // While head bytes remain, a read is capped so it ends exactly at the head's end.
    const size_t wanted = m_headLeft > 0 ? static_cast<size_t>(std::min<uint64_t>(size, m_headLeft)) : size;
    m_file.read(into, static_cast<std::streamsize>(wanted));
    const auto got = static_cast<size_t>(m_file.gcount());
    if (m_headLeft > 0) {
        m_headLeft -= got;
        // Once the whole head is read, the file jumps to `from`, and the next Read goes on from
        // there.
        if (m_headLeft == 0 && got == wanted) m_file.seekg(static_cast<std::streamoff>(m_from));
        // A short read ends the head without a jump, so the reading stops at the file's end.
        if (got < wanted) m_headLeft = 0;  // the file shrank below its own header
    }
    return got;
}

// Only a stream in the bad state counts as an error; reaching the end of the file gives an empty
// text.
std::string SplicedInput::Error() const { return m_file.bad() ? "the file cannot be read" : ""; }

}  // namespace tovrin
