// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/bus_error_state.h"
#include "analysis/capture_file.h"
#include "analysis/capture_ring.h"
#include "analysis/filter_program.h"
#include "frame/frame_event.h"

namespace tovrin {

// What starts a capture.
enum class CaptureCause : uint8_t { Expression, ErrorState, Mark };

struct CaptureSettings {
    int64_t beforeMicros = 10'000'000;
    int64_t afterMicros = 10'000'000;
    int64_t keepMicros = 60'000'000;  // how far back the ring reaches; never less than before
    std::string directory;
    CaptureFormat format;
};

// A capture written and closed.
struct CaptureWritten {
    int64_t triggerMicros = 0;
    CaptureCause cause = CaptureCause::Expression;
    uint64_t frames = 0;
    std::string path;
};

// Keeps the last stretch of every frame and writes a log around each trigger: the
// frames from `before` ahead of it to `after` behind it, both ends included. A trigger
// while a capture is open extends that capture to `after` behind the new trigger, so
// one incident stays in one file; a trigger after it has closed starts the next file.
// Every frame that arrives while a capture is open goes into it.
class CaptureRecorder {
public:
    // Without an expression, only error-state changes and marks trigger.
    CaptureRecorder(CaptureSettings settings, std::optional<FilterProgram> trigger);
    ~CaptureRecorder();  // an open capture is closed whole

    // Every frame received, in arrival order.
    void Add(const FrameEvent& event);
    // Every bus state report: a change of the error state triggers.
    void AddErrorSample(const BusErrorSample& sample);
    // The user's own trigger, now.
    void Mark(int64_t nowMicros);
    // The clock's reading without a frame: closes a capture whose end has passed long
    // enough ago that no frame of it can still be on its way, and writes out what waits.
    void AdvanceTo(int64_t nowMicros);
    // Closes an open capture with what it has: the program is ending.
    void Finish();

    bool CaptureOpen() const { return m_file != nullptr; }
    // The frames the ring holds now.
    size_t Kept() const { return m_ring.Size(); }
    // Captures closed since the last call, and files that could not be written.
    std::vector<CaptureWritten> TakeWritten();
    std::vector<CaptureFailure> TakeFailures();

private:
    void Trigger(int64_t atMicros, CaptureCause cause);
    void Close();

    CaptureSettings m_settings;
    std::optional<FilterProgram> m_trigger;
    CaptureRing m_ring;
    ErrorStateWatch m_errors;
    std::unique_ptr<CaptureFile> m_file;
    int64_t m_triggerMicros = 0;
    CaptureCause m_cause = CaptureCause::Expression;
    int64_t m_untilMicros = 0;
    // The end of a capture whose file could not be made: its later triggers extend it
    // rather than trying again at every frame.
    std::optional<int64_t> m_failedUntil;
    std::vector<CaptureWritten> m_written;
    std::vector<CaptureFailure> m_failures;
};

}  // namespace tovrin
