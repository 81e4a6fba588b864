// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frame/frame_event.h"
#include "logs/bus_log.h"
#include "logs/log_formats.h"

namespace tovrin {

// Where every STEP-th frame of a log lies, found on a thread of its own, so that a
// log of any size shows at once and any of its frames is found by reading fewer than
// STEP frames. A plain candump, CSV or TRC log is indexed where it lies, by the byte
// offset of the frame's line; the others (ASC with its relative times, the binary
// formats, anything through gzip) cannot be entered in the middle, so they are first
// copied to a temporary TRC file, which is then indexed the same way. Until the index
// reaches a frame it is not among the rows: the first STEP are, as soon as they are read.
class LogIndex {
public:
    static constexpr uint64_t STEP = 1024;

    struct Progress {
        uint64_t rows = 0;     // frames reachable now
        double share = -1;     // of the work done, 0 to 1; below 0 while it cannot be told
        bool copying = false;  // into the temporary file, before indexing it
        bool done = false;
        bool cancelled = false;
    };

    // The temporary copy, where one is needed, goes into `scratchDirectory`.
    LogIndex(std::string path, std::string scratchDirectory);
    ~LogIndex();
    LogIndex(const LogIndex&) = delete;
    LogIndex& operator=(const LogIndex&) = delete;

    // Stops the work; the frames reached so far stay reachable.
    void Cancel();
    Progress Now() const;
    // What could not be read, and the error when the log cannot be read at all; read it
    // once Now().done.
    const BusLog& Report() const { return m_report; }

    // Up to `count` frames from the `first` (from 0); fewer where the index or the file
    // ends, as when the file shrank after it was indexed.
    std::vector<FrameEvent> Frames(uint64_t first, size_t count) const;
    // The first frame at or after the time among the reachable ones, for a log in time order.
    std::optional<uint64_t> RowAt(int64_t epochMicros) const;

private:
    struct Mark {
        uint64_t offset;
        int64_t epochMicros;
    };
    // The file the marks point into, its format and where its first frame's line begins.
    struct Indexed {
        std::string path;
        LogFormat format = LogFormat::Candump;
        uint64_t headBytes = 0;
        std::vector<Mark> marks;
    };

    // A frame the index leads to: where its line begins in which file.
    struct Entry {
        std::string path;
        LogFormat format;
        uint64_t headBytes;
        uint64_t offset;
        uint64_t frame;
    };

    void Build();
    void IndexLines(OpenedLog& log);
    bool CopyToScratch(OpenedLog& log);
    void ShowRows(uint64_t rows);
    // The last entry at or before the frame; nothing before the first is indexed.
    std::optional<Entry> EntryBefore(uint64_t frame) const;
    // Frames from the entry on (or from the log's start without one), up to `count`
    // from the `first`.
    std::vector<FrameEvent> ReadFrom(const std::optional<Entry>& entry, uint64_t first, size_t count) const;

    const std::string m_path;
    const std::string m_scratchDirectory;
    std::string m_scratch;  // the temporary copy, removed with the index
    BusLog m_report;
    mutable std::mutex m_mutex;
    Indexed m_indexed;  // guarded by m_mutex
    std::atomic<uint64_t> m_rows{0};
    std::atomic<double> m_share{-1};
    std::atomic<bool> m_copying{false}, m_done{false}, m_cancel{false};
    std::thread m_worker;
};

}  // namespace tovrin
