// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recording_sink.h"

#include <cstdio>

#include "support/hex.h"

namespace tovrin::test {

// Writes the identifier in unpadded uppercase hex and the bracketed length from `length`, but
// dumps only the first `carried` data bytes, so the two can differ.
void RecordingSink::OnFrame(const CanFrame& frame) {
    char head[64];
    std::snprintf(head, sizeof head, "frame %s %s %X [%u]", frame.extended() ? "ext" : "std",
                  frame.remote() ? "remote" : "data", frame.id, frame.length);
    std::string text = head;
    if (frame.carried > 0) text += " " + ToHex(Bytes(frame.data.begin(), frame.data.begin() + frame.carried));
    events.push_back(text);
}

// Bus-state fields and offered packets are dumped whole, byte for byte, in the order they were
// handed over.
void RecordingSink::OnBusStateReport(const BusStateReport& fields) {
    events.push_back("bus state " + ToHex(Bytes(fields.begin(), fields.end())));
}

void RecordingSink::OnAnswerOffer(const SettingsPacket& packet) {
    events.push_back("answer offer " + ToHex(Bytes(packet.begin(), packet.end())));
}

}  // namespace tovrin::test
