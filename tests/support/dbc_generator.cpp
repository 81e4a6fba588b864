// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/dbc_generator.h"

#include <random>
#include <vector>

namespace tovrin::test {
namespace {

// A signal's start bit, its length in bits and its byte order.
struct Placement {
    int start, length;
    bool motorola;
};

// Bits from Motorola start bit p down to the end of byte 7.
int MotorolaRoom(int start) { return start % 8 + 1 + 8 * (7 - start / 8); }

// Draws the byte order by coin flip, and a length limit of 64 one time in 16, otherwise 32. Start
// bits from lowestBit to 63 and lengths are then drawn until the signal fits. For Intel the room
// is 64 - start. For Motorola start 12, the room is 12 % 8 + 1 + 8 * (7 - 1) = 53. A length of 1
// always fits, so the loop can end.
Placement RandomPlacement(std::mt19937_64& random, int lowestBit) {
    std::uniform_int_distribution<int> bit(lowestBit, 63);
    const bool motorola = random() % 2 == 0;
    const int wide = random() % 16 == 0 ? 64 : 32;
    while (true) {
        const int start = bit(random);
        const int room = motorola ? MotorolaRoom(start) : 64 - start;
        const int length = 1 + static_cast<int>(random() % wide);
        if (length <= room) return {start, length, motorola};
    }
}

}  // namespace

// Every random choice comes from one generator seeded with `shape.seed`, so one seed always gives
// the same text. Message lines collect in `out`. Value tables, comments and cycle times collect in
// `late` and are appended after all messages.
std::string GenerateDbc(const GeneratedDbcShape& shape) {
    std::mt19937_64 random(shape.seed);
    std::string out = "VERSION \"\"\n\nNS_ :\n\tCM_\n\tBA_DEF_\n\tVAL_\n\nBS_:\n\nBU_: Ecu Tester\n\n";
    std::string late = "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\nBA_DEF_DEF_ \"GenMsgCycleTime\" 0;\n";
    const char* const factors[] = {"1", "0.1", "0.125", "2", "0.001"};
    const char* const offsets[] = {"0", "-40", "100", "0.5"};
    for (int m = 0; m < shape.messages; ++m) {
        // For example, m = 1 gets 0x80000000 | 0x18000101, with bit 31 marking the identifier as
        // extended. m = 2 gets the standard identifier 3.
        const bool extended = m % 3 == 1 || m >= 0x7FF;  // standard identifiers run out
        const uint32_t id =
            extended ? 0x80000000u | (0x18000000u + static_cast<uint32_t>(m) * 0x101u) : static_cast<uint32_t>(m) + 1;
        const bool multiplexed = m % 4 == 3;
        out += "BO_ " + std::to_string(id) + " Msg" + std::to_string(m) + ": 8 Ecu\n";
        // Signals 1 onward are placed at random. Signal 0 is written after them.
        for (int s = 1; s < shape.signalsPerMessage; ++s) {
            // A multiplexed message keeps byte 0 for its multiplexor.
            const Placement place = RandomPlacement(random, multiplexed ? 8 : 0);
            const bool isSigned = random() % 3 == 0;
            // Each signal in a multiplexed message is tied to a multiplexor value from 0 to 3.
            const std::string mux = multiplexed ? " m" + std::to_string(random() % 4) : "";
            out += " SG_ Sig" + std::to_string(m) + "_" + std::to_string(s) + mux + " : " +
                   std::to_string(place.start) + "|" + std::to_string(place.length) + "@" +
                   (place.motorola ? "0" : "1") + (isSigned ? "-" : "+") + " (" + factors[random() % 5] + "," +
                   offsets[random() % 4] + ") [0|0] \"unit\" Tester\n";
            // Only signal 1 of each message gets a value table.
            if (s == 1) {
                late +=
                    "VAL_ " + std::to_string(id) + " Sig" + std::to_string(m) + "_1 0 \"Off\" 1 \"On\" 2 \"Error\" ;\n";
            }
        }
        // In a multiplexed message the multiplexor is Motorola start 7, 8 bits, which is byte 0
        // and the reason its other signals start at bit 8. In other messages signal 0 is an Intel
        // byte at bit 0.
        out += " SG_ Sig" + std::to_string(m) + "_0" + (multiplexed ? " M : 7|8@0+" : " : 0|8@1+") +
               " (1,0) [0|255] \"\" Tester\n\n";
        // The comment text holds a line break inside its quotes.
        late += "CM_ BO_ " + std::to_string(id) + " \"Message " + std::to_string(m) + ";\nsent by Ecu\";\n";
        // The cycle time is 10 * (1 + m % 10) ms: m = 0 gives 10, m = 9 gives 100 and m = 13 gives
        // 40.
        late += "BA_ \"GenMsgCycleTime\" BO_ " + std::to_string(id) + " " + std::to_string(10 * (1 + m % 10)) + ";\n";
    }
    return out + late;
}

}  // namespace tovrin::test
