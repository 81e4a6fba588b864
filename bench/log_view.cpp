// SPDX-License-Identifier: GPL-3.0-or-later
// The Log view with a large candump log: how soon its first rows show, how long the
// background index takes, how long a jump to a random row takes once indexed, and the
// peak resident memory. The log is made here unless --file names one (it is kept then).
//   log_view [--frames N] [--file PATH] [--jumps N]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>

#include "gui/log_view_panel.h"

namespace {

// Bus-like lines: a few hundred identifiers, 8 bytes each, a frame every 100 µs.
void MakeLog(const std::string& path, uint64_t frames) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::vector<char> buffer(1 << 20);
    std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
    uint64_t micros = 1796997807000000ULL;
    for (uint64_t k = 0; k < frames; ++k, micros += 100) {
        const unsigned id = 0x100 + static_cast<unsigned>(k % 300);
        std::fprintf(out, "(%llu.%06llu) can0 %03X#%016llX\n", static_cast<unsigned long long>(micros / 1000000),
                     static_cast<unsigned long long>(micros % 1000000), id, static_cast<unsigned long long>(k));
    }
    if (std::fclose(out) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

long PeakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10) / 1024;
    return -1;
}

// Runs the event loop until the condition holds; false after `seconds`.
template <class Condition>
bool Await(Condition holds, double seconds) {
    QElapsedTimer timer;
    timer.start();
    while (!holds()) {
        if (timer.elapsed() > seconds * 1000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    uint64_t frames = 100'000'000;
    std::string file;
    int jumps = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--frames")
            frames = std::strtoull(argv[i + 1], nullptr, 10);
        else if (option == "--file")
            file = argv[i + 1];
        else if (option == "--jumps")
            jumps = std::atoi(argv[i + 1]);
    }
    const bool made = file.empty();
    if (made) file = QDir::tempPath().toStdString() + "/tovrin-log-view-" + std::to_string(getpid()) + ".log";
    if (made || !std::ifstream(file)) MakeLog(file, frames);

    tovrin::gui::LogViewPanel view;
    view.resize(1366, 700);
    view.show();
    const tovrin::gui::LogViewModel& model = view.model();
    QTableView& table = view.table();
    QElapsedTimer timer;
    timer.start();
    view.Open(file);
    const bool shown = Await(
        [&] { return table.model()->rowCount() >= 30 && !table.model()->data(table.model()->index(29, 5)).isNull(); },
        60);
    const double firstRowsMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const bool indexed = shown && Await([&] { return view.Path() == file && model.Rows() >= frames; }, 3600);
    Await([] { return false; }, 0.3);  // the last poll tells the state
    const double indexedS = static_cast<double>(timer.nsecsElapsed()) / 1e9;

    auto* scroll = view.findChild<QScrollBar*>();
    std::mt19937_64 random(27);
    std::vector<double> jumpMs;
    for (int k = 0; indexed && k < jumps; ++k) {
        const int top = static_cast<int>(random() % static_cast<uint64_t>(scroll->maximum() + 1));
        QElapsedTimer jump;
        jump.start();
        scroll->setValue(top);
        table.viewport()->repaint();  // asks the model for every row on the screen
        jumpMs.push_back(static_cast<double>(jump.nsecsElapsed()) / 1e6);
    }
    std::sort(jumpMs.begin(), jumpMs.end());
    const double p99 = jumpMs.empty() ? -1 : jumpMs[std::min(jumpMs.size() - 1, jumpMs.size() * 99 / 100)];
    std::printf("frames=%llu first_rows_ms=%.0f indexed_s=%.1f scroll_ms_p99=%.1f rss_mb=%ld%s\n",
                static_cast<unsigned long long>(model.Rows()), firstRowsMs, indexedS, p99, PeakRssMb(),
                shown && indexed ? "" : " (incomplete)");
    if (made) std::remove(file.c_str());
    return shown && indexed ? 0 : 1;
}
