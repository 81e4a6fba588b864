// SPDX-License-Identifier: GPL-3.0-or-later
// Any frames of the transport protocol: a whole message is exactly as long as its
// announcement said (1785 bytes at most), a broken one never longer.
#include <cstddef>
#include <cstdint>

#include "frame/j1939_id.h"
#include "fuzzed_frames.h"
#include "protocols/j1939_transport.h"

namespace {

using namespace tovrin;

constexpr size_t TRANSPORT_MAX = 1785;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    J1939Transport transport([](J1939Message&& message) {
        if (message.data.size() > TRANSPORT_MAX || message.lastMicros < message.firstMicros) __builtin_trap();
        if (!message.transported) __builtin_trap();
    });
    for (const FrameEvent& event : fuzz::FuzzedFrames(data, size))
        if (event.frame.extended()) transport.Feed(event, ReadJ1939Id(event.frame.id));
    transport.Finish();
    return 0;
}
