// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bridge/bridge.h"
#include "link/packet.h"
#include "support/can_frames.h"

namespace tovrin::test {

// Small, so a client that stops reading overflows quickly.
constexpr size_t TEST_OUTPUT_LIMIT = 64 * 1024;

CanFrame StandardFrame(uint32_t id, const Bytes& data);

// A bridge driven by the test's own thread, standing in for the converter's owner:
// the test hands in frames and bus state reports, and collects what the clients ask
// the converter to send.
class BridgeTest : public ::testing::Test {
protected:
    // Serves the bridge until `done` holds; false when it still does not after the timeout.
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));
    // For proving that something does NOT happen: serves the bridge for `span` and fails
    // at the first moment `holds` is false.
    ::testing::AssertionResult HoldsThroughout(std::chrono::milliseconds span, const std::function<bool()>& holds);

    // The packets asked for so far, as "AA 55 ..." texts.
    std::vector<std::string> RequestedPackets() const;
    void Feed(const CanFrame& frame, int64_t epochMicros = 1796997807045123);

    bridge::Bridge bridge{[this](const std::string& notice) { notices.push_back(notice); }, TEST_OUTPUT_LIMIT};
    std::vector<bridge::ConverterRequest> requests;
    std::vector<std::string> notices;

private:
    void PumpOnce();
};

}  // namespace tovrin::test
