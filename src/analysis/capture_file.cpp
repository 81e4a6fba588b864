// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/capture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "logs/asc_log_writer.h"
#include "logs/candump_log_writer.h"
#include "logs/csv_log_writer.h"

namespace tovrin {
namespace {

// These are the names tried for one trigger moment: the bare stem, then -2 up to -1000. Past that,
// Create gives up with EEXIST.
constexpr int NAME_TRIES = 1000;

// With full buffering of this size, bytes reach the file only at Flush, at Close or when the
// buffer fills.
constexpr size_t WRITE_BUFFER = 64 * 1024;

// The local date and time of the moment as the calendar format writes it, then ".mmm".
std::string Stamp(int64_t epochMicros, const char* calendarFormat) {
    const std::time_t seconds = static_cast<std::time_t>(epochMicros / 1'000'000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::strftime(text, sizeof text, calendarFormat, &local);
    char millis[8];
    // The micros past the second are divided by 1000, so 123'456 is written as .123.
    std::snprintf(millis, sizeof millis, ".%03d", static_cast<int>(epochMicros % 1'000'000 / 1000));
    return std::string(text) + millis;
}

}  // namespace

// Each format carries a factory, so every file gets a fresh LogText of its own. The two candump
// names differ only in the flag given to CandumpLog, and unknown names give nullopt.
std::optional<CaptureFormat> CaptureFormatNamed(std::string_view name) {
    if (name == "candump") return CaptureFormat{".log", [] { return std::make_unique<CandumpLog>(false); }};
    if (name == "candump-direction") return CaptureFormat{".log", [] { return std::make_unique<CandumpLog>(true); }};
    if (name == "asc") return CaptureFormat{".asc", [] { return std::make_unique<AscLog>(); }};
    if (name == "csv") return CaptureFormat{".csv", [] { return std::make_unique<CsvLog>(); }};
    return std::nullopt;
}

// This uses colons for display, while file names use the hyphenated format in Create.
std::string CaptureTimeText(int64_t epochMicros) { return Stamp(epochMicros, "%Y-%m-%dT%H:%M:%S"); }

std::variant<std::unique_ptr<CaptureFile>, CaptureFailure> CaptureFile::Create(const std::string& directory,
                                                                               int64_t triggerMicros,
                                                                               const CaptureFormat& format) {
    // Colons are not welcome in every file system.
    const std::string stem = directory + "/" + Stamp(triggerMicros, "capture-%Y-%m-%dT%H-%M-%S");
    for (int attempt = 1; attempt <= NAME_TRIES; ++attempt) {
        const std::string path = stem + (attempt == 1 ? "" : "-" + std::to_string(attempt)) + format.extension;
        // With O_EXCL, open fails with EEXIST instead of truncating an existing file, so taking a
        // name and checking it are one step. O_CLOEXEC keeps the descriptor out of child
        // processes.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // A taken name moves on to the next suffix, for example from …02.123.log to …02.123-2.log.
        // Any other error ends the search at once.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return CaptureFailure{path, errno};
        std::FILE* file = ::fdopen(fd, "wb");
        if (!file) {
            // errno is saved before close, which may overwrite it. The descriptor is closed here
            // because no FILE owns it yet.
            const int error = errno;
            ::close(fd);
            return CaptureFailure{path, error};
        }
        std::setvbuf(file, nullptr, _IOFBF, WRITE_BUFFER);
        return std::unique_ptr<CaptureFile>(new CaptureFile(path, file, format.makeText()));
    }
    // When every name is taken, the failure names the base path without a suffix.
    return CaptureFailure{stem + format.extension, EEXIST};
}

CaptureFile::CaptureFile(std::string path, std::FILE* file, std::unique_ptr<LogText> text)
    : m_path(std::move(path)), m_file(file), m_text(std::move(text)) {
    // The format's opening text goes into the buffer before any frame.
    Put(m_text->Opening());
}

CaptureFile::~CaptureFile() {
    // Close leaves m_file null, so a closed file is not closed twice. A file never closed is shut
    // here without its closing text.
    if (m_file) std::fclose(m_file);
}

void CaptureFile::Write(const FrameEvent& event) {
    Put(m_text->FrameLines(event));
    ++m_frames;
}

void CaptureFile::Flush() {
    // Only the first error is kept, and later ones leave m_error as it was.
    if (m_file && std::fflush(m_file) != 0 && m_error == 0) m_error = errno;
}

std::optional<CaptureFailure> CaptureFile::Close() {
    // The closing text goes in before fclose, which also flushes the buffer. An fclose error
    // counts only if no write failed first.
    Put(m_text->Closing());
    if (std::fclose(m_file) != 0 && m_error == 0) m_error = errno;
    m_file = nullptr;
    if (m_error != 0) return CaptureFailure{m_path, m_error};
    return std::nullopt;
}

void CaptureFile::Put(const std::string& bytes) {
    // A short fwrite records its errno, or EIO when errno is 0, so a failure is never stored as 0,
    // which means none. Empty text writes nothing.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size() && m_error == 0)
        m_error = errno ? errno : EIO;
}

}  // namespace tovrin
