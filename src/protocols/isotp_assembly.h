// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

#include "protocols/isotp_frame.h"
#include "protocols/isotp_message.h"

namespace tovrin {

// One message being collected from its first frame and the consecutive frames after it.
class IsoTpAssembly {
public:
    void Open(const IsoTpFrame& first, int64_t micros);
    bool IsOpen() const { return m_open; }

    // Adds a consecutive frame. Returns the fault when its sequence number is not the
    // next one, and leaves the assembly as it was; nothing otherwise.
    std::optional<std::string> Add(const IsoTpFrame& consecutive, int64_t micros);
    bool Complete() const { return m_open && m_received.size() >= m_length; }

    const Bytes& Received() const { return m_received; }
    uint32_t Length() const { return m_length; }
    uint32_t Frames() const { return m_frames; }
    uint8_t NextSequence() const { return m_nextSequence; }
    int64_t FirstMicros() const { return m_firstMicros; }
    int64_t LastMicros() const { return m_lastMicros; }
    void Touch(int64_t micros) { m_lastMicros = micros; }

    // The bytes so far, leaving the assembly closed.
    Bytes Close();

private:
    bool m_open = false;
    Bytes m_received;
    uint32_t m_length = 0;
    uint8_t m_nextSequence = 1;
    uint32_t m_frames = 0;
    int64_t m_firstMicros = 0;
    int64_t m_lastMicros = 0;
};

}  // namespace tovrin
