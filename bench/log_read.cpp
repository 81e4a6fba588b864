// SPDX-License-Identifier: GPL-3.0-or-later
// Reading logs of every format Tovrin writes, frame by frame as decode, convert and
// play read them: frames a second, and the largest resident memory of the reading
// process. One line per format.
//   log_read [--frames N] [--formats candump,asc,...] [--dir DIR]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "logs/bus_log.h"
#include "logs/log_formats.h"

using namespace tovrin;

namespace {

// Full frames on two channels, both directions, a microsecond apart and more.
void WriteLog(const std::string& path, std::string_view format, uint64_t frames) {
    // FindLogWriteFormat is not checked for null here because main rejects unknown format names
    // before it calls WriteLog. The writer is built over `out`, so it must finish before `out` is
    // closed.
    FileOutput out(path);
    const std::unique_ptr<LogWriter> writer = FindLogWriteFormat(format)->writer(out);
    FrameEvent logged;
    logged.frame.length = logged.frame.carried = 8;
    for (uint64_t i = 0; i < frames; ++i) {
        // Frames are 137 µs apart from a fixed start, so frame 2 is stamped start + 274.
        logged.epochMicros = 1'796'997'807'045'123 + static_cast<int64_t>(i * 137);
        // Identifiers take the low 11 bits of the count and wrap after 0x7FF.
        logged.frame.id = static_cast<uint32_t>(i & 0x7FF);
        // Byte b holds the count shifted right by b bits, truncated to a byte. For example, i =
        // 0x1FF gives 0xFF, 0xFF, 0x7F, 0x3F and so on.
        for (size_t b = 0; b < 8; ++b) logged.frame.data[b] = static_cast<uint8_t>(i >> b);
        // Every fifth frame, starting with frame 0, is marked as sent; the rest are received.
        // Channels alternate between 1 and 2.
        logged.sent = i % 5 == 0;
        logged.channel = static_cast<uint8_t>(1 + i % 2);
        writer->Write(logged);
    }
    // Finish is called before Close so the writer's last output reaches the file. Any error text
    // from Close ends the run with status 1.
    writer->Finish();
    if (const std::string error = out.Close(); !error.empty()) {
        std::fprintf(stderr, "log_read: %s\n", error.c_str());
        std::exit(1);
    }
}

// A Reading crosses the pipe as raw bytes. That works because the fields are plain values and both
// processes run the same image after fork.
struct Reading {
    uint64_t frames;
    double seconds;
    long maxRssKb;
    double cpuSeconds;  // the machine may be shared: the reading's own processor time
};

// In a process of its own, so its peak memory is the reading's alone.
Reading ReadInChild(const std::string& path) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::exit(1);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        uint64_t frames = 0;
        const auto start = std::chrono::steady_clock::now();
        const BusLog log = ReadBusLog(path, [&](const FrameEvent&) { ++frames; });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A read error or any unread line sets the count to 0. The frame-count check in main then
        // makes the run fail.
        if (!log.error.empty() || log.unreadLines > 0) {
            std::fprintf(stderr, "log_read: %s\n", log.error.empty() ? log.problems[0].c_str() : log.error.c_str());
            frames = 0;
        }
        const Reading reading{frames, seconds, 0, 0};
        // The child leaves through _exit, which skips exit handlers and does not flush stdio
        // buffers it copied from the parent.
        if (write(pipeFds[1], &reading, sizeof reading) != sizeof reading) _exit(1);
        _exit(0);
    }
    close(pipeFds[1]);
    Reading reading{};
    // This blocks until the child writes. A short read, such as when the child died first, ends
    // the run with 1.
    if (read(pipeFds[0], &reading, sizeof reading) != sizeof reading) std::exit(1);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and returns its resource usage. On Linux ru_maxrss is in kilobytes,
    // which is why main divides by 1024 to print MB.
    wait4(child, &status, 0, &usage);
    reading.maxRssKb = usage.ru_maxrss;
    // Processor time is user time plus system time. For example, 1 s 500000 µs of user time and
    // 250000 µs of system time gives 1.75 s.
    reading.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return reading;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t frames = 10'000'000;
    std::string formats = "candump,asc,csv,blf,trc,pcapng";
    std::filesystem::path dir = std::filesystem::temp_directory_path();
    // Options are read in pairs. A name that matches nothing has its value skipped, and a last
    // option without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::strtoull(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--formats") == 0) formats = argv[i + 1];
        if (std::strcmp(argv[i], "--dir") == 0) dir = argv[i + 1];
    }
    size_t start = 0;
    // The `<=` lets the item after the last comma run. With "candump,asc", end is 7 and start
    // becomes 8. Then find gives npos, min cuts it to 11, and "asc" runs with start = 12, which
    // ends the loop. An empty item, such as one after a trailing comma, fails the lookup and
    // returns 2.
    while (start <= formats.size()) {
        const size_t end = std::min(formats.find(',', start), formats.size());
        const std::string format = formats.substr(start, end - start);
        start = end + 1;
        if (!FindLogWriteFormat(format)) {
            std::fprintf(stderr, "log_read: no format %s\n", format.c_str());
            return 2;
        }
        const std::string path =
            (dir / ("log_read_bench" + std::string(FindLogWriteFormat(format)->extension))).string();
        WriteLog(path, format, frames);
        const Reading reading = ReadInChild(path);
        std::filesystem::remove(path);
        std::printf("format=%s frames=%llu frames_per_s=%.0f rss_mb=%.1f cpu_frames_per_s=%.0f\n", format.c_str(),
                    static_cast<unsigned long long>(reading.frames),
                    static_cast<double>(reading.frames) / reading.seconds, static_cast<double>(reading.maxRssKb) / 1024,
                    static_cast<double>(reading.frames) / reading.cpuSeconds);
        std::fflush(stdout);
        // A short count stops the remaining formats, and the run exits with 1.
        if (reading.frames != frames) return 1;
    }
    return 0;
}
