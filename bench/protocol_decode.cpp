// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding speed above CAN: 10 million frames of a busy mixed bus through every
// decoder at once (ISO-TP, UDS, OBD-II, J1939), as decode --protocol and a view of
// transactions use them. A second of traffic repeats: J1939 engine frames and DM1
// (single and by BAM), UDS reads of the VIN in four frames, OBD-II requests to every
// ECU, and 11-bit frames of other nodes. --frames N (default 10 million).
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "frame/j1939_id.h"
#include "protocols/protocol_decoder.h"
#include "support/process_census.h"

using namespace tovrin;

namespace {

constexpr size_t CYCLE_FRAMES = 2000;
constexpr int64_t CYCLE_MICROS = 1'000'000;

FrameEvent Frame(uint32_t id, std::initializer_list<uint8_t> data) {
    FrameEvent event;
    event.frame.id = id;
    event.frame.format = id > STANDARD_ID_MAX ? FrameFormat::Extended : FrameFormat::Standard;
    event.frame.length = event.frame.carried = static_cast<uint8_t>(data.size());
    std::copy(data.begin(), data.end(), event.frame.data.begin());
    return event;
}

class Cycle {
public:
    Cycle() : m_frames(CYCLE_FRAMES), m_taken(CYCLE_FRAMES, false) {}

    // The frame at the first free place from `at` on.
    void Place(size_t at, FrameEvent event) {
        while (m_taken[at % CYCLE_FRAMES]) ++at;
        m_taken[at % CYCLE_FRAMES] = true;
        m_frames[at % CYCLE_FRAMES] = event;
    }

    // Other nodes' 11-bit frames in every place left, their bytes random.
    std::vector<FrameEvent> Filled() {
        std::mt19937 random(7);
        for (size_t i = 0; i < CYCLE_FRAMES; ++i) {
            if (m_taken[i]) continue;
            FrameEvent event = Frame(0x100 + random() % 0x400, {});
            event.frame.length = event.frame.carried = 8;
            for (uint8_t& byte : event.frame.data) byte = static_cast<uint8_t>(random());
            m_frames[i] = event;
        }
        for (size_t i = 0; i < CYCLE_FRAMES; ++i)
            m_frames[i].epochMicros = static_cast<int64_t>(i) * CYCLE_MICROS / CYCLE_FRAMES;
        return m_frames;
    }

private:
    std::vector<FrameEvent> m_frames;
    std::vector<bool> m_taken;
};

std::vector<FrameEvent> MixedTraffic() {
    Cycle cycle;
    for (size_t at = 0; at < CYCLE_FRAMES; at += 10) {
        cycle.Place(at, Frame(0x0CF00400, {0xF0, 0x7D, 0x7D, 0x00, 0x1A, 0x00, 0x00, 0x7D}));
        cycle.Place(at + 1, Frame(0x18FEF100, {0xF3, 0x00, 0x28, 0xC0, 0x00, 0x00, 0x00, 0x00}));
    }
    for (size_t at = 2; at < CYCLE_FRAMES; at += 20)
        cycle.Place(at, Frame(0x18FECA00, {0x04, 0xFF, 0x6E, 0x00, 0x05, 0x03, 0xFF, 0xFF}));
    // A DM1 of three codes by BAM from each of four sources, its packets 50 ms apart.
    const uint8_t sources[] = {0x00, 0x03, 0x0B, 0x21};
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = 5 + 500 * i;
        const uint8_t sa = sources[i];
        cycle.Place(at, Frame(MakeJ1939Id(7, 0xEC00, sa), {0x20, 0x0E, 0x00, 0x02, 0xFF, 0xCA, 0xFE, 0x00}));
        cycle.Place(at + 100, Frame(MakeJ1939Id(7, 0xEB00, sa), {0x01, 0x04, 0xFF, 0x6E, 0x00, 0x05, 0x03, 0xBE}));
        cycle.Place(at + 200, Frame(MakeJ1939Id(7, 0xEB00, sa), {0x02, 0x00, 0x03, 0x04, 0x5B, 0x00, 0x01, 0x01}));
    }
    for (size_t at = 7; at < CYCLE_FRAMES; at += 200) {
        cycle.Place(at, Frame(0x7E0, {0x03, 0x22, 0xF1, 0x90, 0xCC, 0xCC, 0xCC, 0xCC}));
        cycle.Place(at + 4, Frame(0x7E8, {0x10, 0x14, 0x62, 0xF1, 0x90, 0x57, 0x56, 0x57}));
        cycle.Place(at + 6, Frame(0x7E0, {0x30, 0x00, 0x00, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}));
        cycle.Place(at + 8, Frame(0x7E8, {0x21, 0x5A, 0x5A, 0x5A, 0x31, 0x4A, 0x5A, 0x33}));
        cycle.Place(at + 10, Frame(0x7E8, {0x22, 0x57, 0x33, 0x38, 0x36, 0x37, 0x35, 0x32}));
    }
    for (size_t at = 57; at < CYCLE_FRAMES; at += 100) {
        cycle.Place(at, Frame(0x7DF, {0x02, 0x01, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00}));
        cycle.Place(at + 3, Frame(0x7E8, {0x04, 0x41, 0x0C, 0x1A, 0xF8, 0xAA, 0xAA, 0xAA}));
    }
    return cycle.Filled();
}

}  // namespace

int main(int argc, char** argv) {
    const long long frameCount = test::PositiveOption(argc, argv, "--frames", 10000000);
    const std::vector<FrameEvent> traffic = MixedTraffic();

    size_t messages = 0, broken = 0, bytes = 0;
    const ProtocolChoice all{.isoTp = true, .uds = true, .obd = true, .j1939 = true};
    ProtocolDecoder decoder(all, {}, [&](DecodedMessage&& message) {
        ++messages;
        broken += !message.Whole();
        bytes += message.text.size() + message.data.size();
    });
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = test::CpuSecondsUsed();
    for (long long n = 0; n < frameCount; ++n) {
        FrameEvent event = traffic[static_cast<size_t>(n) % CYCLE_FRAMES];
        event.epochMicros += n / static_cast<long long>(CYCLE_FRAMES) * CYCLE_MICROS;
        decoder.Feed(event);
    }
    decoder.Finish();
    const double seconds = test::CpuSecondsUsed() - cpuStart;
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("decoded: messages=%zu broken=%zu text_and_data_bytes=%zu cpu_seconds=%.2f wall_seconds=%.2f\n",
                messages, broken, bytes, seconds, wallSeconds);
    std::printf("frames=%lld frames_per_s=%.0f\n", frameCount, static_cast<double>(frameCount) / seconds);
    return broken == 0 ? 0 : 1;
}
