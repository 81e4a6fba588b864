// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/traffic_plan.h"

#include <algorithm>

namespace tovrin::sim {
namespace {

// One well-mixed number per (seed, frame, purpose).
uint64_t Hash(const TrafficPlan& plan, uint64_t k, uint64_t purpose) {
    // The seed, the frame number and the purpose are combined with distinct odd multipliers.
    // Rounds of xor-shift and multiply then spread every input bit over the result, so equal
    // inputs always give equal output and each purpose draws different bits for the same frame.
    uint64_t z = plan.seed * 0x9E3779B97F4A7C15ull + k * 0xBF58476D1CE4E5B9ull + purpose * 0x94D049BB133111EBull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool Chance(const TrafficPlan& plan, uint64_t k, uint64_t purpose, double share) {
    // The top 53 bits, scaled by 2^-53, give a number in [0, 1). A share of 0 never passes and a
    // share of 1 always does.
    return static_cast<double>(Hash(plan, k, purpose) >> 11) * 0x1.0p-53 < share;
}

// One number per kind of choice, so the choices made for a frame do not follow from one another.
enum Purpose : uint64_t { FORMAT = 1, FORM, DATA, NOISE, NOISE_BYTES };

}  // namespace

TrafficPlan DemoTrafficPlan() {
    TrafficPlan plan;
    plan.ratePerSecond = 20;
    plan.firstId = 0x181;
    plan.idCount = 4;
    plan.format = IdFormat::Mixed;
    plan.data = DataPattern::Random;
    plan.form = FormMix::Mixed;
    return plan;
}

CanFrame PlannedFrame(const TrafficPlan& plan, uint64_t k) {
    CanFrame frame;
    const bool extended =
        plan.format == IdFormat::Extended || (plan.format == IdFormat::Mixed && (Hash(plan, k, FORMAT) & 1));
    frame.format = extended ? FrameFormat::Extended : FrameFormat::Standard;
    frame.type = plan.remote ? FrameType::Remote : FrameType::Data;
    // An idCount of 0 counts as 1. With firstId 0x181 and 4 identifiers, frame 5 gets 0x181 + 1 =
    // 0x182.
    const uint32_t id = plan.firstId + static_cast<uint32_t>(k % std::max<uint32_t>(plan.idCount, 1));
    // A standard identifier is masked to 11 bits, so it wraps: firstId 0x7FF with 2 identifiers
    // gives 0x7FF, then 0x000.
    frame.id = id & (extended ? 0x1FFFFFFFu : 0x7FFu);
    frame.length = std::min<uint8_t>(plan.length, 8);
    frame.carried = frame.length;
    for (size_t i = 0; i < frame.length; ++i) {
        switch (plan.data) {
            case DataPattern::Counter:
                // Frame 0x0102 gets data 02 01 00 00 00 00 00 00.
                frame.data[i] = static_cast<uint8_t>(k >> (8 * i));
                break;
            case DataPattern::Fixed:
                // Fixed data shorter than the length is padded with zeros.
                frame.data[i] = i < plan.fixedData.size() ? plan.fixedData[i] : 0;
                break;
            case DataPattern::Random:
                // One hash per frame; byte i takes bits 8i to 8i + 7.
                frame.data[i] = static_cast<uint8_t>(Hash(plan, k, DATA) >> (8 * i));
                break;
        }
    }
    return frame;
}

PacketForm PlannedForm(const TrafficPlan& plan, uint64_t k) {
    switch (plan.form) {
        case FormMix::DataPackets:
            return PacketForm::DataPacket;
        case FormMix::FramePackets:
            return PacketForm::FramePacket;
        case FormMix::Mixed:
            break;
    }
    // Mixed form: the low bit of the FORM hash picks a FramePacket.
    return (Hash(plan, k, FORM) & 1) ? PacketForm::FramePacket : PacketForm::DataPacket;
}

Bytes PlannedNoise(const TrafficPlan& plan, uint64_t k) {
    // With noise 0, no stray bytes ever follow a packet.
    if (!Chance(plan, k, NOISE, plan.noise)) return {};
    const uint64_t h = Hash(plan, k, NOISE_BYTES);
    // The low three bits give 1 to 8 stray bytes.
    Bytes noise(1 + (h & 7));
    for (size_t i = 0; i < noise.size(); ++i) {
        // The windows start 7 bits apart, so neighbouring bytes share a bit. The last window, at
        // bit 57, has only seven bits left.
        const auto b = static_cast<uint8_t>(h >> (8 + 7 * i));
        // A start byte here would swallow the packet that follows.
        noise[i] = b == PACKET_START ? static_cast<uint8_t>(b + 1) : b;
    }
    return noise;
}

}  // namespace tovrin::sim
