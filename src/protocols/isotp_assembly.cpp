// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/isotp_assembly.h"

#include <algorithm>

namespace tovrin {
namespace {

// A first frame may announce up to 4 GiB: memory grows with what really arrives.
constexpr uint32_t RESERVE_MAX = 4096;

}  // namespace

void IsoTpAssembly::Open(const IsoTpFrame& first, int64_t micros) {
    m_open = true;
    m_length = first.length;
    m_received.clear();
    m_received.reserve(std::min(m_length, RESERVE_MAX));
    // Payload beyond the announced length is dropped. The next consecutive frame must carry
    // sequence 1.
    m_received.assign(first.payload.begin(), first.payload.begin() + std::min<size_t>(first.payload.size(), m_length));
    m_nextSequence = 1;
    m_frames = 1;
    m_firstMicros = m_lastMicros = micros;
}

std::optional<std::string> IsoTpAssembly::Add(const IsoTpFrame& consecutive, int64_t micros) {
    if (consecutive.sequence != m_nextSequence) {
        // A sequence number one past the due one is reported as the due frame missing. For
        // example, 5 arriving when 4 was due reports "consecutive frame 4 missing".
        if (consecutive.sequence == ((m_nextSequence + 1) & 0x0F))
            return "consecutive frame " + std::to_string(m_nextSequence) + " missing";
        return "sequence number " + std::to_string(consecutive.sequence) + " where " + std::to_string(m_nextSequence) +
               " was due";
    }
    // Bytes beyond the announced length, such as padding in the last frame, are dropped, so the
    // buffer never grows past m_length.
    const size_t take = std::min<size_t>(consecutive.payload.size(), m_length - m_received.size());
    m_received.insert(m_received.end(), consecutive.payload.begin(), consecutive.payload.begin() + take);
    // The sequence number wraps from 15 to 0.
    m_nextSequence = (m_nextSequence + 1) & 0x0F;
    ++m_frames;
    m_lastMicros = micros;
    return std::nullopt;
}

Bytes IsoTpAssembly::Close() {
    m_open = false;
    // The buffer is moved out, and the next Open clears it before reuse.
    return std::move(m_received);
}

}  // namespace tovrin
