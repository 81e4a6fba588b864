// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge_fixture.h"

#include "support/hex.h"
#include "support/pump.h"

namespace tovrin::test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

CanFrame StandardFrame(uint32_t id, const Bytes& data) {
    return MakeFrame(id, FrameFormat::Standard, FrameType::Data, data);
}

// One serving step polls for up to 5 ms with an empty first argument, then moves every converter
// request taken into `requests`, so tests see all requests in order across steps.
void BridgeTest::PumpOnce() {
    bridge.PollOnce({}, 5ms);
    for (auto& request : bridge.TakeConverterRequests()) requests.push_back(std::move(request));
}

// `done` is checked before each step, so a condition already true returns at once without serving.
// The deadline is checked only between steps, so the wait can run past it by one step.
bool BridgeTest::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= end) return false;
        PumpOnce();
    }
    return true;
}

::testing::AssertionResult BridgeTest::HoldsThroughout(std::chrono::milliseconds span,
                                                       const std::function<bool()>& holds) {
    // Delegates to the shared helper with PumpOnce as its step, so the bridge keeps serving
    // clients while the condition is watched.
    return test::HoldsThroughout(span, holds, [this] { PumpOnce(); });
}

std::vector<std::string> BridgeTest::RequestedPackets() const {
    std::vector<std::string> packets;
    for (const auto& request : requests) packets.push_back(ToHex(request.packet));
    return packets;
}

// Each frame goes in with its time in epoch microseconds. The default 1796997807045123 appears in
// socketcand output as 1796997807.045123. FromConverter and Flush are called back to back for each
// frame.
void BridgeTest::Feed(const CanFrame& frame, int64_t epochMicros) {
    bridge.FromConverter({frame, epochMicros});
    bridge.Flush();
}

}  // namespace tovrin::test
