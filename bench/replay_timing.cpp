// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli play as the converter sees it: a 10 s candump log at 1,000 frames a
// second, each frame numbered in its data, is replayed to the virtual converter, which
// stamps each frame as it reads it from the line.
// Usage: replay_timing [PATH-OF-tovrin-cli]
//
// Prints: frames=N p99_gap_error_ms=X lost=N
//         gap_error_ms p50=X p90=X max=X
//   frames  frames that arrived in log order
//   gap error  between two frames that arrived one after the other: how far the time
//              between their arrivals is from the time between them in the log
//   lost    frames of the log that did not arrive in order
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli_program.h"
#include "sim/virtual_converter.h"

namespace {

using namespace std::chrono_literals;
using tovrin::sim::HostFrame;

constexpr uint64_t FRAMES = 10'000;
constexpr int64_t GAP_MICROS = 1000;
constexpr auto ARRIVAL_WAIT = 2s;

// Frame k at k ms, identifier 0x123, its number in its eight bytes, low byte first.
std::string WriteLog(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return {};
    constexpr int64_t START = 1'700'000'000'000'000;
    for (uint64_t k = 0; k < FRAMES; ++k) {
        const int64_t at = START + static_cast<int64_t>(k) * GAP_MICROS;
        std::fprintf(file, "(%" PRId64 ".%06" PRId64 ") can0 123#", at / 1'000'000, at % 1'000'000);
        for (int i = 0; i < 8; ++i) std::fprintf(file, "%02X", static_cast<unsigned>(k >> (8 * i) & 0xFF));
        std::fputc('\n', file);
    }
    std::fclose(file);
    return path.string();
}

uint64_t NumberOf(const HostFrame& f) {
    uint64_t number = 0;
    for (int i = 7; i >= 0; --i) number = number << 8 | f.frame.data[static_cast<size_t>(i)];
    return number;
}

struct Measured {
    uint64_t inOrder = 0;
    std::vector<double> gapErrorsMs;
};

// Arrivals whose numbers go up; the gap error of each pair that follow each other.
Measured Measure(const std::vector<HostFrame>& arrivals) {
    Measured m;
    const HostFrame* previous = nullptr;
    for (const HostFrame& f : arrivals) {
        if (previous && NumberOf(f) <= NumberOf(*previous)) continue;
        if (previous) {
            const double arrivedMs = std::chrono::duration<double, std::milli>(f.arrived - previous->arrived).count();
            const double recordedMs = static_cast<double>((NumberOf(f) - NumberOf(*previous)) * GAP_MICROS) / 1000;
            m.gapErrorsMs.push_back(std::abs(arrivedMs - recordedMs));
        }
        ++m.inOrder;
        previous = &f;
    }
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string cli = tovrin::bench::CliPath(argc, argv);
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string log = WriteLog(dir / "tovrin-replay-bench.log");
    const std::string output = (dir / "tovrin-replay-bench.out").string();
    if (log.empty()) {
        std::fprintf(stderr, "cannot write the log in %s\n", dir.c_str());
        return 1;
    }

    tovrin::sim::VirtualConverter converter;
    converter.Start();
    const pid_t pid = tovrin::bench::StartProgram({cli, "play", log, "--port", converter.DevicePath()}, output);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s play did not end well (status %d)\n", cli.c_str(), status);
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + ARRIVAL_WAIT;
    while (converter.State().hostFrames.size() < FRAMES && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    converter.Stop();
    std::filesystem::remove(log);
    std::filesystem::remove(output);

    Measured m = Measure(converter.State().hostFrames);
    std::sort(m.gapErrorsMs.begin(), m.gapErrorsMs.end());
    const auto percentile = [&](size_t percent) {
        const std::vector<double>& e = m.gapErrorsMs;
        return e.empty() ? 0.0 : e[std::min(e.size() - 1, e.size() * percent / 100)];
    };
    std::printf("frames=%llu p99_gap_error_ms=%.3f lost=%llu\n", static_cast<unsigned long long>(m.inOrder),
                percentile(99), static_cast<unsigned long long>(FRAMES - m.inOrder));
    std::printf("gap_error_ms p50=%.3f p90=%.3f max=%.3f\n", percentile(50), percentile(90), percentile(100));
    return 0;
}
