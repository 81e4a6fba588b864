// SPDX-License-Identifier: GPL-3.0-or-later
// Bounded plot histories over a long run: 16 signals at 1,000 points/s each for 24
// simulated hours, fed as fast as they are taken; then the memory they keep and the time
// a redraw takes to cut every signal down to a plot's width, for views from the newest
// seconds to the whole day. --hours N (default 24) for a shorter run.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "signals/signal_history.h"
#include "support/process_census.h"

using namespace tovrin;

namespace {

constexpr int kSignals = 16;
constexpr int kRate = 1000;     // points per second per signal
constexpr int kColumns = 1920;  // a full-screen plot
constexpr int kRedraws = 400;

// The resident memory of this process in MB, as the kernel counts it.
double ResidentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1000;
    return 0;
}

// Time on a core: the machine may be shared, and the figure is about the work a redraw takes.
double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    const int hours = test::PositiveOption(argc, argv, "--hours", 24);
    const int64_t seconds = int64_t{hours} * 3600;
    std::vector<SignalHistory> histories(kSignals);
    std::vector<double> values(kSignals);
    uint64_t noise = 88172645463325252ULL;
    const auto feedStart = std::chrono::steady_clock::now();
    for (int64_t second = 0; second < seconds; ++second) {
        for (int s = 0; s < kSignals; ++s) {
            for (int i = 0; i < kRate; ++i) {
                noise ^= noise << 13, noise ^= noise >> 7, noise ^= noise << 17;
                values[s] += static_cast<double>(static_cast<int64_t>(noise % 2001) - 1000) / 1000;
                histories[s].Append(static_cast<double>(second) + i / double{kRate}, values[s]);
            }
        }
    }
    const double feedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - feedStart).count();

    size_t retained = 0;
    for (const SignalHistory& history : histories) retained += history.RetainedBytes();

    // Views a user may ask for: following the newest seconds, the whole run, and any
    // stretch in between anywhere in it.
    std::mt19937_64 random(5);
    const double end = static_cast<double>(seconds);
    std::vector<double> redrawMs, wallMs;
    std::vector<PlotPoint> reduced;
    size_t drawn = 0;
    for (int r = 0; r < kRedraws; ++r) {
        double span = end, from = 0;
        if (r % 4 == 0) {
            span = 10, from = end - span;
        } else if (r % 4 != 1) {
            span = std::exp(std::uniform_real_distribution<double>(std::log(1.0), std::log(end))(random));
            from = std::uniform_real_distribution<double>(0, end - span)(random);
        }
        const double start = CpuMilliseconds();
        const auto wallStart = std::chrono::steady_clock::now();
        for (const SignalHistory& history : histories) {
            history.Reduce(from, from + span, kColumns, reduced);
            drawn += reduced.size();
        }
        redrawMs.push_back(CpuMilliseconds() - start);
        wallMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
    }
    std::printf(
        "points=%zu feed_s=%.1f resident_mb=%.1f drawn_points_per_redraw=%zu redraw_ms_median=%.2f "
        "(time on one core) wall_ms_p99=%.2f\n",
        histories[0].Count() * kSignals, feedSeconds, ResidentMb(), drawn / kRedraws, Percentile(redrawMs, 0.5),
        Percentile(wallMs, 0.99));
    std::printf("signals=%d rate_hz=%d hours=%d retained_mb=%.1f redraw_ms_p99=%.2f\n", kSignals, kRate, hours,
                static_cast<double>(retained) / 1e6, Percentile(redrawMs, 0.99));
    return 0;
}
