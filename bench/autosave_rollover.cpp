// SPDX-License-Identifier: GPL-3.0-or-later
// Automatic-file roll-overs in a burst: with a buffer frame count of 1 every record
// starts a new file, all within one second of the clock, so each name needs a suffix.
// Prints the time the burst took and how many files it left.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "records/auto_save.h"
#include "support/temp_dir.h"

using namespace tovrin;

int main() {
    test::TempDir dir;
    AutoSaveFile autoSave(dir.path().string());
    const LocalTime second{2026, 3, 4, 9, 5, 7, 0, 0};
    const TrafficList empty;
    const int rolls = 3000;

    const auto start = std::chrono::steady_clock::now();
    bool failed = !autoSave.Start(RecordFormat::Text, second, empty, true).error.empty();
    for (int i = 0; i < rolls && !failed; ++i)
        failed = !autoSave.Roll(RecordFormat::Text, second, empty, true).error.empty();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    const auto files = std::distance(std::filesystem::directory_iterator(dir.path()), {});
    std::printf("rollovers=%d seconds=%.3f per_rollover_us=%.1f files=%ld last=%s\n", rolls, took.count(),
                took.count() * 1e6 / rolls, static_cast<long>(files), autoSave.fileName().c_str());
    return failed || files != rolls + 1 ? 1 : 0;
}
