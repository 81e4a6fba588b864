// Sending the frame list: once through, or over and over, one row per timer tick.
#include "app/captions.h"
#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "transmit/frame_list_row.h"

namespace tovrin {

// An invalid row stops the timer and leaves the buttons as they are, so the user sees
// that the run did not finish.
std::optional<ComposedFrame> CKelvaraDlg::FrameListRowOrStop(size_t row) {
    std::optional<ComposedFrame> frame =
        row < m_listFrames.RowCount() ? ParseFrameListRow(m_listFrames.RowCells(row)) : std::nullopt;
    if (!frame) m_platform.StopTimer(SEND_TIMER);
    return frame;
}

// A line that has no room for the run's next frame is slower than the run: the run
// ends at once, with one box, and the frame is not recorded. A line that is gone has
// had its box already.
bool CKelvaraDlg::QueueRunPacket(std::span<const uint8_t> packet) {
    if (m_port.RequestRunWrite(packet.data(), packet.size())) return true;
    EndSendRun();
    if (!m_port.LineGone()) Message(RunOutpacesLineText(m_bEnglish));
    return false;
}

bool CKelvaraDlg::SendFrameListRow(size_t row) {
    const std::optional<ComposedFrame> frame = FrameListRowOrStop(row);
    if (!frame || !QueueRunPacket(BuildDataPacket(ToCanFrame(*frame)))) return false;
    // The cells' own texts, in whichever language they were stored.
    RecordSentFrame(m_listFrames.Cell(row, FRAME_LIST_TYPE_COLUMN), m_listFrames.Cell(row, FRAME_LIST_FORMAT_COLUMN),
                    *frame, FrameSource::FrameList);
    return true;
}

void CKelvaraDlg::StartSendRun() {
    m_bSendRunning = true;
    ShowSendingState();
    m_platform.StartTimer(SEND_TIMER, SendTimerPeriodMs(m_nInterval));
}

void CKelvaraDlg::EndSendRun() {
    m_platform.StopTimer(SEND_TIMER);
    m_bSendRunning = false;
    ShowSendingState();
}

void CKelvaraDlg::OnSendMultiple() {
    UpdateData(true);
    m_nFrameIndex = 0;
    if (m_listFrames.RowCount() == 0) return;
    StartSendRun();
    if (SendFrameListRow(0)) {
        UpdateData(false);
        m_nFrameIndex = 1;
    }
}

void CKelvaraDlg::OnSendTimer() {
    const SendTick tick =
        PlanSendTick(static_cast<size_t>(m_nFrameIndex), m_listFrames.RowCount(), m_bCyclic != 0);
    m_nFrameIndex = static_cast<int>(tick.frameIndex);
    if (tick.row && SendFrameListRow(*tick.row)) {
        UpdateData(false);
        m_nFrameIndex = static_cast<int>(*tick.row + 1);
    }
    if (tick.runEnds) {
        EndSendRun();
        UpdateData(false);
    }
}

// What the run queued and the line has not begun stays behind.
void CKelvaraDlg::OnStopSending() {
    UpdateData(true);
    m_port.DiscardRunWrites();
    EndSendRun();
    m_nFrameIndex = 0;
    UpdateData(false);
}

}  // namespace tovrin
