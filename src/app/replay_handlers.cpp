// The open log sent through the open port with its recorded gaps.
#include <cstdlib>

#include "app/kelvara_dlg.h"
#include "link/packet.h"
#include "logs/replay_run.h"

namespace tovrin {

void CKelvaraDlg::StartReplay() {
    if (!PortUsable()) {
        Message(m_bEnglish ? "Open the converter's port first." : "请先打开转换器的端口。");
        return;
    }
    if (m_openLog.empty()) {
        Message(m_bEnglish ? "Open a log with frames first (File, Open log)." : "请先打开含有帧的日志（文件，打开日志）。");
        return;
    }
    StopReplay();
    UpdateData(true, BadNumber::KeepQuiet);
    ReplayOptions options;
    options.lineBaud = static_cast<unsigned>(std::strtoul(m_strComBaud.c_str(), nullptr, 10));
    m_replay = std::make_unique<ReplayRun>(m_openLog, options, m_platform.Now().epochMicros);
    m_platform.StartTimer(REPLAY_TIMER, REPLAY_PERIOD_MS);
}

void CKelvaraDlg::PauseReplay() {
    if (m_replay) m_replay->Pause(m_platform.Now().epochMicros);
}

void CKelvaraDlg::ResumeReplay() {
    if (m_replay) m_replay->Resume(m_platform.Now().epochMicros);
}

void CKelvaraDlg::StopReplay() {
    m_platform.StopTimer(REPLAY_TIMER);
    if (m_replay) m_replay->Stop();
}

// A frame goes only once the one before has left the port's queue: at most one frame
// ever waits there, and it is one the list already shows as sent.
void CKelvaraDlg::OnReplayTimer() {
    if (!m_replay) return;
    const int64_t now = m_platform.Now().epochMicros;
    if (const FrameEvent* due = m_replay->Due(now); due && m_port.PendingWriteBytes() == 0) {
        const Bytes packet = BuildDataPacket(due->frame);
        if (!m_port.RequestWrite(packet.data(), packet.size())) return StopReplay();
        m_replay->WentOut(now, packet.size());
        RecordOutgoingFrame(due->frame, FrameSource::Replay);
    }
    if (m_replay->Finished()) m_platform.StopTimer(REPLAY_TIMER);
}

ReplayProgress CKelvaraDlg::replayProgress() const {
    if (!m_replay) return {};
    return {!m_replay->Finished() && !m_replay->Stopped(), m_replay->Paused(), m_replay->Stopped(), m_replay->Sent(),
            m_replay->Total()};
}

}  // namespace tovrin
