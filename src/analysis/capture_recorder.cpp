// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/capture_recorder.h"

#include <algorithm>
#include <utility>

namespace tovrin {
namespace {

// A frame is stamped when its bytes are read and handed on a moment later: a clock
// reading this far past a capture's end has seen every frame of it.
constexpr int64_t ARRIVAL_GRACE_MICROS = 500'000;

}  // namespace

// The ring reaches back at least `before`: with keep at 5 s and before at 10 s it keeps 10 s, so a
// trigger can always replay its lead-in.
CaptureRecorder::CaptureRecorder(CaptureSettings settings, std::optional<FilterProgram> trigger)
    : m_settings(std::move(settings)),
      m_trigger(std::move(trigger)),
      m_ring(std::max(m_settings.keepMicros, m_settings.beforeMicros)) {}

CaptureRecorder::~CaptureRecorder() { Finish(); }

void CaptureRecorder::Add(const FrameEvent& event) {
    // A frame past the end, which is itself included, closes the capture before this frame is
    // written, so the frame lands only in a later capture.
    if (m_file && event.epochMicros > m_untilMicros) Close();
    // The ring comes first, the file next and the trigger last. A trigger that opens a file
    // replays the ring, this frame included, so the frame is written once either way.
    m_ring.Add(event);
    if (m_file) m_file->Write(event);
    if (m_trigger && m_trigger->Matches(event)) Trigger(event.epochMicros, CaptureCause::Expression);
}

void CaptureRecorder::AddErrorSample(const BusErrorSample& sample) {
    if (m_errors.Changed(sample)) Trigger(sample.epochMicros, CaptureCause::ErrorState);
}

void CaptureRecorder::Mark(int64_t nowMicros) { Trigger(nowMicros, CaptureCause::Mark); }

void CaptureRecorder::AdvanceTo(int64_t nowMicros) {
    if (!m_file) return;
    // With the end at 20.0 s, a clock at 20.4 s only flushes. At 20.6 s, past the 0.5 s grace, the
    // capture closes.
    if (nowMicros > m_untilMicros + ARRIVAL_GRACE_MICROS)
        Close();
    else
        m_file->Flush();
}

void CaptureRecorder::Finish() {
    if (m_file) Close();
}

std::vector<CaptureWritten> CaptureRecorder::TakeWritten() { return std::exchange(m_written, {}); }

std::vector<CaptureFailure> CaptureRecorder::TakeFailures() { return std::exchange(m_failures, {}); }

void CaptureRecorder::Trigger(int64_t atMicros, CaptureCause cause) {
    const int64_t until = atMicros + m_settings.afterMicros;
    if (m_file) {
        // An open capture is extended, never shortened, and no new file starts.
        m_untilMicros = std::max(m_untilMicros, until);
        return;
    }
    // After a failed Create, triggers up to that capture's end extend it. Failed at 5 s with after
    // at 10 s, a trigger at 12 s moves the end to 22 s, and one at 23 s tries again.
    if (m_failedUntil && atMicros <= *m_failedUntil) {
        m_failedUntil = std::max(*m_failedUntil, until);
        return;
    }
    std::variant<std::unique_ptr<CaptureFile>, CaptureFailure> created =
        CaptureFile::Create(m_settings.directory, atMicros, m_settings.format);
    if (auto* failure = std::get_if<CaptureFailure>(&created)) {
        m_failures.push_back(std::move(*failure));
        m_failedUntil = until;
        return;
    }
    m_file = std::move(std::get<std::unique_ptr<CaptureFile>>(created));
    m_triggerMicros = atMicros;
    m_cause = cause;
    m_untilMicros = until;
    // This writes the ring's frames from `before` ahead of the trigger, including the triggering
    // frame when the trigger came from Add.
    m_ring.ForEachFrom(atMicros - m_settings.beforeMicros, [&](const FrameEvent& kept) { m_file->Write(kept); });
}

void CaptureRecorder::Close() {
    // The file is moved out first, so CaptureOpen is false even when closing fails. A failed file
    // goes to the failures, not to the written list.
    const std::unique_ptr<CaptureFile> file = std::move(m_file);
    if (std::optional<CaptureFailure> failure = file->Close()) {
        m_failures.push_back(std::move(*failure));
        return;
    }
    m_written.push_back({m_triggerMicros, m_cause, file->Frames(), file->Path()});
}

}  // namespace tovrin
