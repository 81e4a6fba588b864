// SPDX-License-Identifier: GPL-3.0-or-later
// Display-filter speed: 10 million frames (--frames N) through two five-term expressions,
// one on the frame's own fields and one that also reads a DBC signal, on one core.
// The mark to beat is 20 million frames a second.
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "analysis/filter_program.h"
#include "support/process_census.h"

using namespace tovrin;

namespace {

// Message 544 is 0x220, inside the 0x100..0x27F range MakeFrames draws from, so some frames reach
// the second expression's Brake signals.
constexpr char DBC[] =
    "BO_ 544 Brake: 8 Car\n"
    " SG_ Pressed : 0|1@1+ (1,0) [0|1] \"\" Car\n"
    " SG_ Pressure : 8|16@1+ (0.5,0) [0|30000] \"bar\" Car\n";

// Identifiers around the tested ones, lengths 0..8, a twentieth remote or extended.
std::vector<FrameEvent> MakeFrames(size_t count) {
    // A fixed seed gives every run the same frames, so the passed counts can be compared across
    // runs.
    std::mt19937_64 random(5);
    std::vector<FrameEvent> frames(count);
    int64_t micros = 1796997807'000'000;
    for (FrameEvent& event : frames) {
        const uint64_t draw = random();
        CanFrame& frame = event.frame;
        // Both tests read the same draw, so a frame is never both extended and remote; each kind
        // is one frame in twenty.
        frame.format = draw % 20 == 0 ? FrameFormat::Extended : FrameFormat::Standard;
        frame.type = draw % 20 == 1 ? FrameType::Remote : FrameType::Data;
        frame.id = static_cast<uint32_t>(0x100 + (draw >> 8) % 0x180);
        frame.length = static_cast<uint8_t>((draw >> 20) % 9);
        // Remote frames carry no bytes, so their data stays zero-filled from the vector's
        // construction.
        frame.carried = frame.remote() ? 0 : frame.length;
        const uint64_t bytes = random();
        for (int i = 0; i < frame.carried; ++i) frame.data[i] = static_cast<uint8_t>(bytes >> (8 * i));
        // Timestamps advance 47 microseconds per frame, giving every time-based term the same
        // steady spacing.
        micros += 47;
        event.epochMicros = micros;
    }
    return frames;
}

struct Result {
    double seconds;
    long long passed;
};

// The index wraps with a mask, which needs a power-of-two frame count; the 1 << 16 frames allow
// it, so 10 million runs cycle about 153 times.
Result Run(FilterProgram& program, const std::vector<FrameEvent>& frames, long long count) {
    long long passed = 0;
    const double start = test::CpuSecondsUsed();
    for (long long n = 0; n < count; ++n)
        passed += program.Matches(frames[static_cast<size_t>(n) & (frames.size() - 1)]);
    return {test::CpuSecondsUsed() - start, passed};
}

}  // namespace

int main(int argc, char** argv) {
    const long long count = test::PositiveOption(argc, argv, "--frames", 10'000'000);
    char path[] = "/tmp/bench_filter_XXXXXX";
    const int fd = mkstemp(path);
    // The DBC's terminating NUL is not written; a failed mkstemp or a short write ends the run
    // with 1.
    if (fd < 0 || write(fd, DBC, sizeof DBC - 1) != static_cast<ssize_t>(sizeof DBC - 1)) return 1;
    close(fd);
    DbcSet dbc;
    dbc.Load(path);
    unlink(path);

    const std::vector<FrameEvent> frames = MakeFrames(1 << 16);
    const char* expressions[] = {
        "id in 0x100..0x1FF and not rtr and len >= 2 and data[0] & 0x0F == 3 or ext",
        "Brake.Pressure > 100 and Brake.Pressed == 1 or id == 0x123 and data[1:3] != 0 or dt > 5",
    };
    for (const char* expression : expressions) {
        auto compiled = FilterProgram::Compile(expression, &dbc);
        // A failed compile ends the run with 1 rather than timing nothing.
        if (!std::holds_alternative<FilterProgram>(compiled)) return 1;
        const Result result = Run(std::get<FilterProgram>(compiled), frames, count);
        std::printf("filter \"%s\": frames=%lld passed=%lld cpu_seconds=%.3f frames_per_s=%.0f\n", expression, count,
                    result.passed, result.seconds, static_cast<double>(count) / result.seconds);
    }
    return 0;
}
