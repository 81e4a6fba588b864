// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "protocols/isotp_message.h"

namespace tovrin::sim {

// What the simulated engine ECU knows and answers: OBD-II current data whose values
// move with time, stored, pending and permanent fault codes, vehicle information; UDS
// sessions, data identifiers, fault codes with their status, TesterPresent.
class EcuServices {
public:
    // The answer to a request at `seconds` since the ECU began; nothing when it gives
    // none (a request to every ECU for what it does not support, a suppressed positive
    // answer, a request that is no OBD-II or UDS).
    std::optional<Bytes> Answer(const Bytes& request, bool toEveryEcu, double seconds);
    // Whether the request takes the ECU a while, announced with "response pending".
    static bool Slow(const Bytes& request);

private:
    std::optional<Bytes> AnswerObd(const Bytes& request, bool toEveryEcu, double seconds);
    std::optional<Bytes> AnswerUds(const Bytes& request);
    Bytes ReadData(const Bytes& request) const;
    std::optional<Bytes> DataValue(uint16_t did) const;
    Bytes ReadDtcs(const Bytes& request) const;
    void Clear();

    struct Dtc {
        uint32_t code;  // three bytes: the OBD-II code and a failure type
        uint8_t status;
    };
    std::vector<Dtc> m_dtcs{{0x030100, 0x2F}, {0x042000, 0x08}, {0x017100, 0x04}};
    uint8_t m_session = 0x01;
};

}  // namespace tovrin::sim
