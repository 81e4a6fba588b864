// SPDX-License-Identifier: GPL-3.0-or-later
// DBC reading and decoding speed: parses a generated file of 200 messages x 8 signals
// (both byte orders, multiplexing) and a generated file of about 5 MB, then looks up and
// decodes random frames of the first as the window does for every frame it receives.
// --frames N (default 10 million).
#include <time.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "signals/dbc_reader.h"
#include "signals/message_index.h"
#include "signals/signal_decoder.h"
#include "support/dbc_generator.h"
#include "support/process_census.h"

using namespace tovrin;
using Clock = std::chrono::steady_clock;

namespace {

// Time this thread spent on a core: the machine may be shared, and the figures are
// about one core's work.
double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Parsed {
    DbcDatabase database;
    double ms;
};

Parsed Parse(const std::string& text) {
    const double start = CpuMilliseconds();
    DbcDatabase database = ReadDbcText(text, "generated.dbc");
    return {std::move(database), CpuMilliseconds() - start};
}

struct RandomFrame {
    uint32_t id;
    bool extended;
    uint8_t data[8];
};

std::vector<RandomFrame> MakeFrames(const DbcDatabase& database, size_t count) {
    std::mt19937_64 random(9);
    std::vector<RandomFrame> frames(count);
    for (RandomFrame& frame : frames) {
        const MessageDef& message = database.messages[random() % database.messages.size()];
        frame.id = message.id;
        frame.extended = message.extended;
        const uint64_t bits = random();
        for (int i = 0; i < 8; ++i) frame.data[i] = static_cast<uint8_t>(bits >> (8 * i));
        frame.data[0] &= 0x07;  // multiplexor values that select signals
    }
    return frames;
}

}  // namespace

int main(int argc, char** argv) {
    const long long frameCount = test::PositiveOption(argc, argv, "--frames", 10000000);

    const std::string smallText = test::GenerateDbc({.messages = 200, .signalsPerMessage = 8, .seed = 1});
    const Parsed small = Parse(smallText);
    std::printf("small: messages=%zu bytes=%zu parse_ms=%.1f problems=%zu\n", small.database.messages.size(),
                smallText.size(), small.ms, small.database.problems.size());

    const int largeMessages = static_cast<int>(200 * (5.0 * 1024 * 1024 / static_cast<double>(smallText.size())) + 1);
    const std::string largeText = test::GenerateDbc({.messages = largeMessages, .signalsPerMessage = 8, .seed = 2});
    const Parsed large = Parse(largeText);
    std::printf("large: messages=%zu bytes=%zu parse_ms=%.1f problems=%zu\n", large.database.messages.size(),
                largeText.size(), large.ms, large.database.problems.size());

    MessageIndex index;
    index.Add(small.database);
    const std::vector<RandomFrame> frames = MakeFrames(small.database, 1 << 16);
    SignalDecoder decoder;
    double sink = 0;
    size_t signalsSeen = 0;
    const Clock::time_point wallStart = Clock::now();
    const double cpuStart = CpuMilliseconds();
    for (long long n = 0; n < frameCount; ++n) {
        const RandomFrame& frame = frames[static_cast<size_t>(n) & (frames.size() - 1)];
        const MessageDef* message = index.Find(frame.id, frame.extended);
        if (!message) continue;
        for (const SignalValue& value : decoder.Decode(*message, frame.data, 8)) {
            sink += value.physical;
            ++signalsSeen;
        }
    }
    const double seconds = (CpuMilliseconds() - cpuStart) / 1000;
    const double wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    std::printf("decode: frames=%lld signals=%zu cpu_seconds=%.2f wall_seconds=%.2f checksum=%g\n", frameCount,
                signalsSeen, seconds, wallSeconds, sink);
    std::printf("below: parse_ms is the 5 MB file's, both figures are time on one core\n");
    std::printf("parse_ms=%.0f frames_per_s=%.0f\n", large.ms, static_cast<double>(frameCount) / seconds);
    return small.database.problems.empty() && large.database.problems.empty() ? 0 : 1;
}
