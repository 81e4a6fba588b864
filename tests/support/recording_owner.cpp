// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recording_owner.h"

#include <algorithm>

namespace tovrin::test {

// Each byte and its arrival time are appended together, so arrivals[i] belongs to bytes[i]. A port
// number is kept only the first time it appears, in the order first seen.
void RecordingOwner::OnRxByte(uint8_t byte, long portNumber, int64_t arrivalMicros) {
    bytes.push_back(byte);
    arrivals.push_back(arrivalMicros);
    if (std::find(portNumbers.begin(), portNumbers.end(), portNumber) == portNumbers.end())
        portNumbers.push_back(portNumber);
}

void RecordingOwner::OnPortError(const std::string& text, const std::string& caption) {
    errors.push_back({text, caption});
}

}  // namespace tovrin::test
