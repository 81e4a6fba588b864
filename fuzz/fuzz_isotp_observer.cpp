// SPDX-License-Identifier: GPL-3.0-or-later
// Any frames on the identifiers that speak ISO-TP: a whole message is exactly as long
// as its first frame said, a broken one never longer, and times run forward.
#include <cstddef>
#include <cstdint>

#include "fuzzed_frames.h"
#include "protocols/isotp_observer.h"

namespace {

using namespace tovrin;

void Check(const IsoTpMessage& message) {
    if (message.lastMicros < message.firstMicros) __builtin_trap();
    if (message.Whole()) {
        if (message.payload.size() != message.length || message.frames == 0) __builtin_trap();
    } else if (message.length && message.payload.size() > message.length) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<IsoTpPair> pairs = {{{0x6F1, false, 0x12}, {0x612, false, 0xF1}}};
    IsoTpObserver observer([](IsoTpMessage&& message) { Check(message); }, pairs);
    for (const FrameEvent& event : fuzz::FuzzedFrames(data, size)) observer.Feed(event);
    observer.Finish();
    return 0;
}
