// SPDX-License-Identifier: GPL-3.0-or-later
// The real window (offscreen) replays a log through a virtual converter, File > Replay
// as a user starts it: each gap between frames at the converter's end is compared with
// the recorded one.
//   window_replay_timing [--rate FRAMES_PER_SECOND] [--seconds N]
// Prints: frames=N p50_gap_error_ms=X p99_gap_error_ms=X max_gap_error_ms=X lost=N
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "gui/main_window.h"
#include "gui/qt_platform.h"
#include "sim/virtual_converter.h"
#include "support/temp_dir.h"

using namespace tovrin;

namespace {

struct Options {
    double rate = 100;
    int seconds = 10;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    // Options are read in pairs, and a flag without a value after it is ignored; unknown flags
    // skip their value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rate") == 0) options.rate = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--seconds") == 0) options.seconds = std::atoi(argv[i + 1]);
    }
    // Text atof cannot read gives 0, which the clamp raises to 1 frame a second.
    options.rate = std::clamp(options.rate, 1.0, 1000.0);
    options.seconds = std::clamp(options.seconds, 1, 600);
    return options;
}

// A candump log of evenly spaced frames; returns the recorded times in microseconds.
std::vector<int64_t> WriteLog(const std::string& path, const Options& options) {
    std::vector<int64_t> times;
    std::string log;
    // At the default 100 frames a second for 10 s, 1,000 frames.
    const auto count = static_cast<int64_t>(options.rate * options.seconds);
    for (int64_t k = 0; k < count; ++k) {
        // Frame k is recorded at the base plus round(k * 1e6 / rate) µs, 10,000 µs apart at 100 a
        // second.
        const int64_t micros = 1'700'000'000'000'000 + static_cast<int64_t>(std::llround(k * 1e6 / options.rate));
        times.push_back(micros);
        char line[80];
        // Each frame carries its index k as eight data bytes in sixteen hex digits.
        std::snprintf(line, sizeof line, "(%lld.%06lld) can0 123#%016llX\n", static_cast<long long>(micros / 1000000),
                      static_cast<long long>(micros % 1000000), static_cast<unsigned long long>(k));
        log += line;
    }
    test::WriteFileBytes(path, log);
    return times;
}

// Takes a copy, so sorting leaves the caller's values in order; the index is share times the
// count, held to the last element: 0.99 of 1,000 values picks index 990.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const Options options = ParseOptions(argc, argv);
    QApplication app(argc, argv);
    test::TempDir dir;
    const std::vector<int64_t> recorded = WriteLog(dir.File("bus.log"), options);

    sim::VirtualConverter converter;
    converter.Start();
    gui::QtPlatform platform;
    CKelvaraDlg dlg(platform, dir.File("cfgCANA.ini"));
    gui::MainWindow window(dlg, platform);
    window.show();
    dlg.Type(id::PORT, converter.DevicePath());
    dlg.Click(id::OPEN);
    if (!dlg.port().IsOpen() || !dlg.replay().Open(dir.File("bus.log"))) {
        std::fprintf(stderr, "window_replay_timing: cannot open the port or the log\n");
        return 1;
    }
    dlg.replay().Start();
    QElapsedTimer waited;
    waited.start();
    // Waits at most the log's length plus 30 s, handling events in slices of up to 50 ms.
    while (dlg.replay().Progress().running && waited.elapsed() < (options.seconds + 30) * 1000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Gives the converter up to 5 s to read the last frames the port wrote.
    converter.WaitHostRead(std::chrono::seconds(5));
    QApplication::processEvents();

    const std::vector<sim::HostFrame> frames = converter.State().hostFrames;
    std::vector<double> errorsMs;
    // Each gap between consecutive arrivals is compared with the recorded gap, only as far as both
    // lists reach.
    for (size_t k = 1; k < frames.size() && k < recorded.size(); ++k) {
        const double arrived =
            std::chrono::duration<double, std::milli>(frames[k].arrived - frames[k - 1].arrived).count();
        errorsMs.push_back(std::fabs(arrived - static_cast<double>(recorded[k] - recorded[k - 1]) / 1000.0));
    }
    // Recorded frames that never arrived, never below zero.
    const size_t lost = recorded.size() - std::min(recorded.size(), frames.size());
    // The same at the window's end: when each replayed frame was handed to the port.
    std::vector<int64_t> handed;
    // Send rows in the traffic list carry the time each replayed frame was handed to the port.
    for (int row = 0; row < dlg.trafficList().size(); ++row) {
        const TrafficRecord& record = dlg.trafficList().row(row);
        if (record.direction == Direction::Send) handed.push_back(record.epochMicros);
    }
    std::vector<double> handedErrorsMs;
    for (size_t k = 1; k < handed.size() && k < recorded.size(); ++k)
        handedErrorsMs.push_back(
            std::fabs(static_cast<double>((handed[k] - handed[k - 1]) - (recorded[k] - recorded[k - 1])) / 1000.0));
    std::printf("at the window: p50_gap_error_ms=%.3f p99_gap_error_ms=%.3f\n", Percentile(handedErrorsMs, 0.5),
                Percentile(handedErrorsMs, 0.99));
    // An empty list reports 0 rather than reading past the end.
    const double maxMs = errorsMs.empty() ? 0.0 : *std::max_element(errorsMs.begin(), errorsMs.end());
    std::printf("frames=%zu p50_gap_error_ms=%.3f p99_gap_error_ms=%.3f max_gap_error_ms=%.3f lost=%zu\n",
                frames.size(), Percentile(errorsMs, 0.5), Percentile(errorsMs, 0.99), maxMs, lost);
    return 0;
}
