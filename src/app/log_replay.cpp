// SPDX-License-Identifier: GPL-3.0-or-later
// The open log sent through the open port with its recorded gaps.
#include "app/log_replay.h"

#include <cstdlib>

#include "app/kelvara_dlg.h"
#include "link/packet.h"
#include "logs/log_file_frames.h"
#include "logs/replay_run.h"

namespace tovrin {

LogReplay::LogReplay(CKelvaraDlg& dlg) : m_dlg(dlg) {}

LogReplay::~LogReplay() = default;

void LogReplay::Start() {
    const bool english = m_dlg.m_bEnglish;
    if (!m_dlg.m_converterPort.UsableOrSaySo()) return;
    if (m_frames.empty() && m_strPath.empty()) {
        m_dlg.Message(english ? "Open a log with frames first (File, Open log)."
                              : "请先打开含有帧的日志（文件，打开日志）。");
        return;
    }
    Stop();
    m_dlg.UpdateData(true, BadNumber::KeepQuiet);
    ReplayOptions options;
    options.lineBaud = static_cast<unsigned>(std::strtoul(m_dlg.m_strComBaud.c_str(), nullptr, 10));
    const int64_t now = m_dlg.m_platform.Now().epochMicros;
    m_run = m_frames.empty() ? std::make_unique<ReplayRun>(std::make_unique<LogFileFrames>(m_strPath), options, now)
                             : std::make_unique<ReplayRun>(m_frames, options, now);
    m_dlg.m_platform.StartTimer(REPLAY_TIMER, REPLAY_PERIOD_MS);
}

void LogReplay::Take(const std::string& path) {
    Stop();
    m_frames.clear();
    m_strPath = path;
}

void LogReplay::Pause() {
    if (m_run) m_run->Pause(m_dlg.m_platform.Now().epochMicros);
}

void LogReplay::Resume() {
    if (m_run) m_run->Resume(m_dlg.m_platform.Now().epochMicros);
}

void LogReplay::Stop() {
    m_dlg.m_platform.StopTimer(REPLAY_TIMER);
    if (m_run) m_run->Stop();
}

// A frame goes only once the one before has left the port's queue: at most one frame
// ever waits there, and it is one the list already shows as sent.
void LogReplay::OnTimer() {
    if (!m_run) return;
    const int64_t now = m_dlg.m_platform.Now().epochMicros;
    if (const FrameEvent* due = m_run->Due(now); due && m_dlg.m_port.PendingWriteBytes() == 0) {
        const Bytes packet = BuildDataPacket(due->frame);
        if (!m_dlg.m_port.RequestWrite(packet.data(), packet.size())) return Stop();
        m_run->WentOut(now, packet.size());
        m_dlg.RecordOutgoingFrame(due->frame, FrameSource::Replay);
    }
    if (m_run->Finished()) m_dlg.m_platform.StopTimer(REPLAY_TIMER);
}

ReplayProgress LogReplay::Progress() const {
    if (!m_run) return {};
    return {!m_run->Finished() && !m_run->Stopped(), m_run->Paused(), m_run->Stopped(), m_run->Sent(), m_run->Total()};
}

}  // namespace tovrin
