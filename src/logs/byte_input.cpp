// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/byte_input.h"

namespace tovrin {

size_t StreamInput::Read(char* into, size_t size) {
    m_in.read(into, static_cast<std::streamsize>(size));
    // gcount is the number actually read, so a short read at the end returns fewer bytes.
    return static_cast<size_t>(m_in.gcount());
}

// Only bad() is a failure; reaching the end is not.
std::string StreamInput::Error() const { return m_in.bad() ? "the stream cannot be read" : ""; }

}  // namespace tovrin
