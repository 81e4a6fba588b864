// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/process_census.h"

#include <sys/resource.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

namespace tovrin::test {
namespace {
// Counts directory entries. If the directory cannot be opened, the error code leaves an end
// iterator, so the count is 0 rather than an exception.
size_t EntriesOf(const char* dir) {
    std::error_code ec;
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir, ec), {}));
}
}  // namespace

size_t OpenFdCount() { return EntriesOf("/proc/self/fd"); }
size_t ThreadCount() { return EntriesOf("/proc/self/task"); }

// Adds user and system time from getrusage, each made of seconds plus microseconds: 1 s 250000 µs
// of user time and 0.5 s of system time give 1.75.
double CpuSecondsUsed() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Each task entry is named by a thread id, which atoi turns into an int.
std::set<int> ThreadIds() {
    std::set<int> ids;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec))
        ids.insert(std::atoi(entry.path().filename().c_str()));
    return ids;
}

// Fields 14 and 15 of the thread's stat line, after the name in parentheses (which
// may itself hold spaces).
double ThreadCpuSeconds(int threadId) {
    // For a thread that has already ended the file does not open, so the line stays empty, no ')'
    // is found and the result is 0.
    const std::string path = "/proc/self/task/" + std::to_string(threadId) + "/stat";
    char line[1024] = {};
    if (FILE* stat = std::fopen(path.c_str(), "r")) {
        if (!std::fgets(line, sizeof line, stat)) line[0] = 0;
        std::fclose(stat);
    }
    // Takes the last ')' because the thread name can itself contain that character.
    const char* afterName = std::strrchr(line, ')');
    unsigned long user = 0, system = 0;
    if (!afterName ||
        std::sscanf(afterName + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return 0;
    // The fields count clock ticks. At 100 ticks per second, 150 user ticks and 50 system ticks
    // give 2.0 seconds.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The second statm field is resident pages. Times the page size and divided by 1024², 2560 pages
// of 4096 bytes give 10.0. A failed read gives 0.
double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Only an option with a word after it can match, and the first match wins. A value below 1 or not
// a number becomes 1, so "--seconds 0" gives 1. An absent option returns `fallback` as it is.
int PositiveOption(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

}  // namespace tovrin::test
