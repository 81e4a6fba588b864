// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a full ring of a million received rows to a text file, as Save does by hand:
// the rows make their texts as the file is written. The lines are counted afterwards.
//   save_million [--rows N]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "records/received_record.h"
#include "records/record_files.h"

using namespace tovrin;

namespace {

TrafficList FullList(int rows) {
    TrafficList list;
    CanFrame frame;
    frame.length = frame.carried = 8;
    LocalTime time{2026, 3, 4, 14, 3, 27, 45, 1'772'633'007'045'000};
    for (int i = 0; i < rows; ++i) {
        frame.id = static_cast<uint32_t>(i) & 0x7FF;
        for (size_t b = 0; b < 8; ++b) frame.data[b] = static_cast<uint8_t>(i >> b);
        time.millisecond = i % 1000;
        TrafficRecord record = ReceivedRecord(frame, time, true);
        record.SetNumber(i);
        list.ReplaceAt(i, std::move(record));
    }
    return list;
}

long LinesIn(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    long lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    int rows = 1'000'000;
    if (argc == 3 && std::strcmp(argv[1], "--rows") == 0) rows = std::atoi(argv[2]);
    const TrafficList list = FullList(rows);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "save_million.txt";

    const auto start = std::chrono::steady_clock::now();
    const RecordFileResult result = MakeRecordWriter(RecordFormat::Text, path.string(), true)->Create(list);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();

    const long lines = LinesIn(path);
    std::filesystem::remove(path);
    if (!result.error.empty() || lines != rows + 1L) {
        std::fprintf(stderr, "saving failed: %s, %ld lines for %d rows\n", result.error.c_str(), lines, rows);
        return 1;
    }
    std::printf("rows=%d txt_ms=%lld\n", rows, static_cast<long long>(ms));
    return 0;
}
