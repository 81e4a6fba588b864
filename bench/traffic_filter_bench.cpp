// SPDX-License-Identifier: GPL-3.0-or-later
// What the traffic view's filter costs with a large list: filtering every row at
// once, then a bus of 15,000 frames/s arriving, 1,200 rows a flush, appended and
// (as Total wraps the list) replaced in place.
#include <cstdio>
#include <string>
#include <variant>

#include <QApplication>

#include "analysis/filter_program.h"
#include "gui/traffic_view.h"
#include "qt_bench.h"

namespace {

// Frames arriving at 15,000 a second during one flush interval, truncated by integer division.
constexpr int FRAMES_PER_FLUSH = 15'000 * tovrin::gui::TrafficTableModel::FLUSH_INTERVAL_MS / 1000;

// Identifiers cycle over 40 values from 0x100 to 0x127, so the default expression matches 0x100 to
// 0x10F and 0x120; each row is 66 µs after the last and numbered from 1.
tovrin::TrafficRecord Record(int n) {
    tovrin::CanFrame frame;
    frame.id = 0x100 + static_cast<uint32_t>(n % 40);
    frame.length = frame.carried = 8;
    for (int i = 0; i < 8; ++i) frame.data[static_cast<size_t>(i)] = static_cast<uint8_t>(n >> i);
    tovrin::TrafficRecord record(frame, tovrin::Direction::Receive, tovrin::LocalTimeAt(1'796'997'807'000'000 + n * 66),
                                 true);
    record.SetNumber(n + 1);
    return record;
}

}  // namespace

int main(int argc, char** argv) {
    tovrin::bench::DrawOffscreenUnlessTold();
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::stoi(argv[1]) : 300'000;
    const char* expression = argc > 2 ? argv[2] : "id in 0x100..0x10F and data[0] & 0x80 or id == 0x120";

    tovrin::TrafficList list;
    tovrin::gui::TrafficView view(list);
    view.resize(800, 700);
    view.show();
    // Writing at the list's current size appends, so this fills the list in order; one Flush then
    // announces every row.
    for (int n = 0; n < rows; ++n) list.ReplaceAt(n, Record(n));
    view.trafficModel().Flush();

    // Compile yields either a program or an error; an error is printed and the run ends with
    // status 1.
    auto compiled = tovrin::FilterProgram::Compile(expression, nullptr);
    if (!std::holds_alternative<tovrin::FilterProgram>(compiled)) {
        std::fprintf(stderr, "%s\n", tovrin::FilterErrorText(std::get<tovrin::FilterError>(compiled), true).c_str());
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    view.shownModel().SetFilter(std::get<tovrin::FilterProgram>(compiled));
    std::printf("filter %d rows (%s): %.1f ms, %d shown\n", rows, expression, tovrin::bench::Millis(timer),
                view.shownModel().rowCount());

    constexpr int flushes = 100;
    int next = rows;
    for (int f = 0; f < flushes; ++f) {
        for (int n = 0; n < FRAMES_PER_FLUSH; ++n, ++next) list.ReplaceAt(list.size(), Record(next));
        view.trafficModel().Flush();
        // grab renders the widget into a pixmap, forcing a paint even offscreen.
        view.grab();
    }
    std::printf("append %d frames a flush, flush and paint: %.2f ms a flush (budget %d ms)\n", FRAMES_PER_FLUSH,
                tovrin::bench::Millis(timer) / flushes, tovrin::gui::TrafficTableModel::FLUSH_INTERVAL_MS);

    for (int f = 0; f < flushes; ++f) {
        // next modulo the size wraps over the existing rows; Record(next * 7) changes the
        // identifier, so rows move in and out of the filter.
        for (int n = 0; n < FRAMES_PER_FLUSH; ++n, ++next) list.ReplaceAt(next % list.size(), Record(next * 7));
        view.trafficModel().Flush();
        view.grab();
    }
    std::printf("replace %d rows in place a flush, flush and paint: %.2f ms a flush, %d shown of %d\n",
                FRAMES_PER_FLUSH, tovrin::bench::Millis(timer) / flushes, view.shownModel().rowCount(), list.size());
    return 0;
}
