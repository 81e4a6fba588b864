// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/j1939_dm1.h"

#include <algorithm>

namespace tovrin {
namespace {

constexpr size_t LAMP_BYTES = 2;
constexpr size_t DTC_BYTES = 4;
constexpr uint8_t LAMP_ON = 1;

// Each lamp keeps its two status bits in byte 0 and its two flash bits in byte 1, at the same
// shift. Example: at shift 6, a byte 0 of 0x40 gives a status of 1, which means on.
J1939Lamp Lamp(std::span<const uint8_t> data, int shift) {
    return {static_cast<uint8_t>(data[0] >> shift & 3), static_cast<uint8_t>(data[1] >> shift & 3)};
}

// A code whose four bytes are all 0x00 or all 0xFF counts as filler and is skipped.
bool Filler(std::span<const uint8_t> code) {
    return std::all_of(code.begin(), code.end(), [](uint8_t b) { return b == 0; }) ||
           std::all_of(code.begin(), code.end(), [](uint8_t b) { return b == 0xFF; });
}

void AppendLamp(std::string& text, const char* name, const J1939Lamp& lamp) {
    if (lamp.status != LAMP_ON) return;
    if (!text.empty()) text += ", ";
    text += name;
    // Only a lamp with status on is named. A flash value of 0 or 1 is shown as slow or fast
    // flashing, and any other value as a steady " on".
    text += lamp.flash == 0 ? " flashing slowly" : lamp.flash == 1 ? " flashing fast" : " on";
}

}  // namespace

J1939Diagnosis DecodeJ1939Diagnosis(std::span<const uint8_t> data) {
    J1939Diagnosis diagnosis;
    // With fewer than two bytes, all four lamps keep their default of 3 (not available) and no
    // codes are read.
    if (data.size() < LAMP_BYTES) return diagnosis;
    diagnosis.malfunction = Lamp(data, 6);
    diagnosis.redStop = Lamp(data, 4);
    diagnosis.amberWarning = Lamp(data, 2);
    diagnosis.protect = Lamp(data, 0);
    // Only whole four-byte groups are read, and any bytes left over at the end are ignored.
    for (size_t at = LAMP_BYTES; at + DTC_BYTES <= data.size(); at += DTC_BYTES) {
        const std::span<const uint8_t> code = data.subspan(at, DTC_BYTES);
        if (Filler(code)) continue;
        // The SPN is byte 0, then byte 1, then the top 3 bits of byte 2 as bits 16–18. The FMI is
        // the low 5 bits of byte 2, the count is the low 7 bits of byte 3, and bit 7 of byte 3
        // marks the older order. Example: 6E 00 00 03 gives SPN 110, FMI 0, count 3.
        diagnosis.dtcs.push_back({uint32_t{code[0]} | uint32_t{code[1]} << 8 | (uint32_t{code[2]} >> 5) << 16,
                                  static_cast<uint8_t>(code[2] & 0x1F), static_cast<uint8_t>(code[3] & 0x7F),
                                  (code[3] & 0x80) != 0});
    }
    return diagnosis;
}

std::string J1939DiagnosisText(const J1939Diagnosis& diagnosis) {
    std::string lamps;
    AppendLamp(lamps, "MIL", diagnosis.malfunction);
    AppendLamp(lamps, "red stop", diagnosis.redStop);
    AppendLamp(lamps, "amber warning", diagnosis.amberWarning);
    AppendLamp(lamps, "protect", diagnosis.protect);
    std::string codes;
    for (const J1939Dtc& dtc : diagnosis.dtcs) {
        if (!codes.empty()) codes += ", ";
        codes += "SPN " + std::to_string(dtc.spn) + " FMI " + std::to_string(dtc.fmi) + " \u00D7" +
                 std::to_string(dtc.occurrences);
        if (dtc.olderSpnOrder) codes += " (older SPN order)";
    }
    if (codes.empty()) codes = "no DTCs";
    // The lamp list comes first and is left out when no lamp is on, so a quiet frame reads only
    // "no DTCs".
    return lamps.empty() ? codes : lamps + "; " + codes;
}

}  // namespace tovrin
