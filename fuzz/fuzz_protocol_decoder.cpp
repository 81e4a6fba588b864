// SPDX-License-Identifier: GPL-3.0-or-later
// Any frames through every decoder above CAN at once: UDS, OBD-II and J1939 summaries
// of whatever the reassemblers hand on, each message with a summary or a fault.
#include <cstddef>
#include <cstdint>

#include "fuzzed_frames.h"
#include "protocols/protocol_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tovrin;
    const ProtocolChoice all{.isoTp = true, .uds = true, .obd = true, .j1939 = true};
    ProtocolDecoder decoder(all, {{{0x6F1, false, 0x12}, {0x612, false, 0xF1}}}, [](DecodedMessage&& message) {
        if (message.Whole() == message.text.empty()) __builtin_trap();
    });
    for (const FrameEvent& event : fuzz::FuzzedFrames(data, size)) decoder.Feed(event);
    decoder.Finish();
    return 0;
}
