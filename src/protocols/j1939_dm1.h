// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tovrin {

inline constexpr uint32_t J1939_DM1 = 0xFECA;
inline constexpr uint32_t J1939_DM2 = 0xFECB;

// A lamp of a diagnostic message: its two status bits (00 off, 01 on, 11 not
// available) and two flash bits (00 slow, 01 fast, 11 none).
struct J1939Lamp {
    uint8_t status = 3;
    uint8_t flash = 3;
};

// An active (DM1) or previously active (DM2) trouble code.
struct J1939Dtc {
    uint32_t spn = 0;
    uint8_t fmi = 0;
    uint8_t occurrences = 0;
    bool olderSpnOrder = false;  // conversion method 1: an earlier bit order, decoded as today's
};

struct J1939Diagnosis {
    J1939Lamp malfunction, redStop, amberWarning, protect;
    std::vector<J1939Dtc> dtcs;
};

// Two lamp bytes and four bytes per code; codes of all zeros or all ones fill a
// frame that holds none or one.
J1939Diagnosis DecodeJ1939Diagnosis(std::span<const uint8_t> data);
// "MIL on; SPN 110 FMI 0 ×3, SPN 190 FMI 2 ×1", or "no DTCs".
std::string J1939DiagnosisText(const J1939Diagnosis& diagnosis);

}  // namespace tovrin
