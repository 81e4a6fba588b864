// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "frame/frame_event.h"
#include "logs/log_text.h"

namespace tovrin {

// The log format captures are written in: the text and the file name's extension.
struct CaptureFormat {
    std::string extension;  // ".log"
    std::function<std::unique_ptr<LogText>()> makeText;
};

// The formats captures are written in, by name: "candump" (the first, the default),
// "candump-direction" (lines ending in T or R), "asc" and "csv".
inline constexpr std::array<std::string_view, 4> CAPTURE_FORMAT_NAMES{"candump", "candump-direction", "asc", "csv"};
std::optional<CaptureFormat> CaptureFormatNamed(std::string_view name);

// Why a file could not be written: its path and the system's error number.
struct CaptureFailure {
    std::string path;
    int error = 0;
};

// "2026-12-13T10:15:02.123": the local time of a moment to the millisecond.
std::string CaptureTimeText(int64_t epochMicros);

// One capture's log file, written as its frames come, through a buffer.
class CaptureFile {
public:
    // Creates DIRECTORY/capture-2026-12-13T10-15-02.123.EXT from the trigger's moment,
    // with -2, -3 … before the extension when that name is taken: no file is replaced.
    static std::variant<std::unique_ptr<CaptureFile>, CaptureFailure> Create(const std::string& directory,
                                                                             int64_t triggerMicros,
                                                                             const CaptureFormat& format);
    ~CaptureFile();
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    void Write(const FrameEvent& event);
    void Flush();
    // Ends the text and closes the file; the first write error, if any, comes back.
    std::optional<CaptureFailure> Close();

    const std::string& Path() const { return m_path; }
    uint64_t Frames() const { return m_frames; }

private:
    CaptureFile(std::string path, std::FILE* file, std::unique_ptr<LogText> text);
    void Put(const std::string& bytes);

    std::string m_path;
    std::FILE* m_file;
    std::unique_ptr<LogText> m_text;
    uint64_t m_frames = 0;
    int m_error = 0;
};

}  // namespace tovrin
