// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/log_index.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "logs/spliced_input.h"

namespace tovrin {
namespace {

// Rows and share are published every 256 frames rather than every frame. With 1000 frames, 768
// rows show until the final ShowRows(1000).
constexpr uint64_t PUBLISH_EVERY = 256;

// Logs whose frame lines need nothing of the lines before them but the opening ones.
bool EnteredMidway(LogFormat format) {
    return format == LogFormat::Candump || format == LogFormat::Csv || format == LogFormat::Trc;
}

bool Gzipped(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char magic[2] = {};
    file.read(magic, 2);
    // Tests for the two gzip magic bytes. A file shorter than two bytes, or one that cannot be
    // opened, counts as not gzipped.
    return file.gcount() == 2 && magic[0] == '\x1F' && magic[1] == '\x8B';
}

uint64_t SizeOf(const std::string& path) {
    std::error_code failed;
    const uintmax_t size = std::filesystem::file_size(path, failed);
    // 0 when the size cannot be had; IndexLines then leaves the share untouched instead of
    // dividing by it.
    return failed ? 0 : size;
}

// An empty file of a new name in the directory, or "" when none can be made.
std::string NewScratchFile(const std::string& directory) {
    std::string name = directory + "/tovrin-log-XXXXXX.trc";
    // The 4 makes mkstemps keep the ".trc" suffix while it fills in the Xs. Only the name is kept;
    // the descriptor is closed at once.
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) return {};
    close(fd);
    return name;
}

}  // namespace

LogIndex::LogIndex(std::string path, std::string scratchDirectory)
    : m_path(std::move(path)), m_scratchDirectory(std::move(scratchDirectory)), m_worker([this] { Build(); }) {}

LogIndex::~LogIndex() {
    // Cancel comes before join, so a long build stops at its next frame. The scratch file is
    // removed only once the thread can no longer write it.
    Cancel();
    m_worker.join();
    if (!m_scratch.empty()) std::remove(m_scratch.c_str());
}

void LogIndex::Cancel() { m_cancel = true; }

LogIndex::Progress LogIndex::Now() const {
    const bool done = m_done.load(std::memory_order_acquire);
    // The acquire load pairs with Build's release store, so once done is seen, the report written
    // before it is seen too. Cancelled is told only for a finished build.
    return {m_rows.load(), m_share.load(), m_copying.load(), done, done && m_cancel.load()};
}

void LogIndex::Build() {
    OpenedLog log(m_path, m_report);
    // Gzip files go through the copy too, even when their format could be entered midway.
    if (log.reader && EnteredMidway(*log.format) && !Gzipped(m_path)) {
        IndexLines(log);
        log.Finish();
    } else if (log.reader && CopyToScratch(log)) {
        BusLog again;  // the copy's problems were told while copying
        OpenedLog copy(m_scratch, again);
        if (copy.reader) IndexLines(copy);
    }
    m_done.store(true, std::memory_order_release);
}

void LogIndex::ShowRows(uint64_t rows) {
    // Rows only grow. When the copy's indexing counts from 0 again after CopyToScratch showed
    // 1024, its 256 is ignored. Only the worker thread calls this, so the check and the store need
    // no compare-exchange.
    if (rows > m_rows.load()) m_rows = rows;
}

void LogIndex::IndexLines(OpenedLog& log) {
    const uint64_t size = SizeOf(log.path);
    uint64_t count = 0;
    for (FrameEvent logged; !m_cancel && log.reader->Next(logged);) {
        const uint64_t offset = log.reader->LineOffset().value_or(0);
        // Frame 0 and every STEP-th frame after it get a mark (0, 1024, 2048, ...), so mark k
        // leads to frame k*STEP.
        if (count % STEP == 0) {
            const std::lock_guard lock(m_mutex);
            // The first frame's offset becomes headBytes: the opening lines before it, which a
            // reader started midway still needs.
            if (count == 0) m_indexed = {log.path, *log.format, offset, {}};
            m_indexed.marks.push_back({offset, logged.epochMicros});
        }
        if (++count % PUBLISH_EVERY == 0) {
            ShowRows(count);
            // Capped at 1 in case the file grew while it was read. An offset of 50 MB into a 200
            // MB file gives 0.25.
            if (size > 0) m_share = std::min(1.0, static_cast<double>(offset) / static_cast<double>(size));
        }
    }
    ShowRows(count);
    // A cancelled build leaves the share where it stopped.
    if (!m_cancel) m_share = 1.0;
}

bool LogIndex::CopyToScratch(OpenedLog& log) {
    m_scratch = NewScratchFile(m_scratchDirectory);
    if (m_scratch.empty()) {
        m_report.error = m_path + ": no temporary file can be made in " + m_scratchDirectory;
        return false;
    }
    m_copying = true;
    FileOutput out(m_scratch);
    // TRC 2.1 keeps direction, channel and microseconds, and can be entered midway, so the copy
    // can be indexed by offsets.
    const std::unique_ptr<LogWriter> writer = FindLogWriteFormat("trc")->writer(out);
    uint64_t copied = 0;
    for (FrameEvent logged; !m_cancel && log.reader->Next(logged);) {
        writer->Write(logged);
        // No marks exist while copying, so only the first STEP frames are shown. Frames serves
        // them from the original log's start.
        if (++copied <= STEP) ShowRows(copied);
    }
    writer->Finish();
    const std::string failed = out.Close();
    // Records the original's read error; a failed write is added below only when no error was set.
    log.Finish();
    m_copying = false;
    if (!failed.empty() && m_report.error.empty()) m_report.error = m_path + ": the temporary copy failed: " + failed;
    // A cancelled copy is not indexed, but the rows already shown stay readable from the original.
    return failed.empty() && !m_cancel;
}

std::optional<LogIndex::Entry> LogIndex::EntryBefore(uint64_t frame) const {
    const std::lock_guard lock(m_mutex);
    if (m_indexed.marks.empty()) return std::nullopt;
    // The mark index is clamped to the last mark. Frame 5000, with marks only for 0 and 1024,
    // starts reading at frame 1024.
    const uint64_t mark = std::min<uint64_t>(frame / STEP, m_indexed.marks.size() - 1);
    return Entry{m_indexed.path, m_indexed.format, m_indexed.headBytes, m_indexed.marks[mark].offset, mark * STEP};
}

std::vector<FrameEvent> LogIndex::ReadFrom(const std::optional<Entry>& entry, uint64_t first, size_t count) const {
    BusLog ignored;  // the index's own reading told the problems once
    std::vector<FrameEvent> frames;
    // Frames before `first` are read and dropped, which is fewer than STEP when starting from a
    // mark.
    auto read = [&](LogReader& reader, uint64_t skip) {
        FrameEvent logged;
        while (skip > 0 && reader.Next(logged)) --skip;
        while (frames.size() < count && reader.Next(logged)) frames.push_back(logged);
    };
    if (entry) {
        // The reader is given the log's opening bytes and the file from the mark on, so format
        // headers are still seen before the frame lines.
        SplicedInput input(entry->path, entry->headBytes, entry->offset);
        const std::unique_ptr<LogReader> reader = MakeLogReader(entry->format, input, entry->path, ignored);
        // EntryBefore gives a frame at or before `first`, so the skip cannot wrap. For first 3000
        // and a mark at frame 2048, it skips 952.
        read(*reader, first - entry->frame);
    } else {
        OpenedLog log(m_path, ignored);
        // Without a mark the log is read from its start, skipping `first` frames; this happens
        // only while no mark has been made.
        if (log.reader) read(*log.reader, first);
    }
    return frames;
}

std::vector<FrameEvent> LogIndex::Frames(uint64_t first, size_t count) const {
    const uint64_t rows = m_rows.load();
    // Only rows already reachable are served, and `count` is cut to them: first 1000, count 50 and
    // 1020 rows read 20 frames.
    if (first >= rows || count == 0) return {};
    return ReadFrom(EntryBefore(first), first, static_cast<size_t>(std::min<uint64_t>(count, rows - first)));
}

std::optional<uint64_t> LogIndex::RowAt(int64_t epochMicros) const {
    uint64_t from = 0;
    {
        const std::lock_guard lock(m_mutex);
        const auto& marks = m_indexed.marks;
        const auto after = std::lower_bound(marks.begin(), marks.end(), epochMicros,
                                            [](const Mark& mark, int64_t time) { return mark.epochMicros < time; });
        // lower_bound finds the first mark at or after the time, so the mark before it is earlier.
        // For a log in time order, the wanted frame then lies within the next 2*STEP frames.
        // `from` stays 0 when even the first mark is not earlier.
        if (after != marks.begin()) from = static_cast<uint64_t>(after - marks.begin() - 1) * STEP;
    }
    const std::vector<FrameEvent> frames = Frames(from, 2 * STEP);
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].epochMicros >= epochMicros) return from + i;
    // Nothing when no frame read here is at or after the time.
    return std::nullopt;
}

}  // namespace tovrin
