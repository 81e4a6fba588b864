// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "frame/can_frame.h"
#include "signals/dbc_model.h"

namespace tovrin {

// A signal the user picks out of an identifier's bits before any DBC file knows it:
// where it lies and how to scale it. It decodes live frames and logs alike, and
// promotion makes it a DBC signal.
class RawSignal {
public:
    // None when the bits leave the 8 bytes or the length is not 1-64.
    static std::optional<RawSignal> Make(uint32_t id, bool extended, uint32_t startBit, uint32_t length,
                                         ByteOrder order, bool isSigned, double factor = 1, double offset = 0);

    // The physical value in a frame of its identifier; none for another identifier, a
    // remote frame or one too short to hold it.
    std::optional<double> Decode(const CanFrame& frame) const;

    uint32_t Id() const { return m_id; }
    bool Extended() const { return m_extended; }
    const SignalDef& Definition() const { return m_signal; }

    // Adds it, named `name`, to the database's message of its identifier, making that
    // message (named as discovery names them, `length` bytes) when there is none. A name
    // the message already has is refused: false.
    bool Promote(DbcDatabase& database, const std::string& name, uint32_t length) const;

private:
    RawSignal(uint32_t id, bool extended, SignalDef signal)
        : m_id(id), m_extended(extended), m_signal(std::move(signal)) {}

    uint32_t m_id;
    bool m_extended;
    SignalDef m_signal;
};

}  // namespace tovrin
