// SPDX-License-Identifier: GPL-3.0-or-later
// The frame list: editing it, keeping it in the settings file, and sending it once
// through or over and over, one row per timer tick.
#include "app/frame_list_sender.h"

#include "app/captions.h"
#include "app/kelvara_dlg.h"
#include "controls/list_syntax.h"
#include "transmit/frame_list_row.h"

namespace tovrin {

void FrameListSender::Save() {
    m_dlg.m_profile.WriteText("SEND SETTING", "MUL FLAMES", FormatListValue(m_dlg.m_listFrames.Rows()));
}

void FrameListSender::AddRow() {
    ListModel& list = m_dlg.m_listFrames;
    m_dlg.UpdateData(true);
    const size_t row = list.RowCount();
    list.InsertRow(row, NewFrameListRow(row, m_dlg.m_bEnglish));
    list.EnsureVisible(row);
    list.SelectRow(row);
    m_dlg.UpdateData(false);
    Save();
}

void FrameListSender::AddFrame(const CanFrame& frame) {
    AddRow();
    ListModel& list = m_dlg.m_listFrames;
    const size_t row = list.RowCount() - 1;
    const std::vector<std::string> cells =
        FrameListRowOf(list.Cell(row, FRAME_LIST_NUMBER_COLUMN), frame, m_dlg.m_bEnglish);
    for (size_t column = FRAME_LIST_FORMAT_COLUMN; column < cells.size(); ++column)
        list.SetCell(row, column, cells[column]);
    m_dlg.UpdateData(false);
    Save();
}

// Always the last row, whichever is selected.
void FrameListSender::DeleteRow() {
    ListModel& list = m_dlg.m_listFrames;
    m_dlg.UpdateData(true);
    if (const size_t rows = list.RowCount(); rows > 0) {
        list.DeleteRow(rows - 1);
        if (rows > 1) list.SelectRow(rows - 2);
    }
    m_dlg.UpdateData(false);
    Save();
}

void FrameListSender::Clear() {
    m_dlg.UpdateData(true);
    m_dlg.m_listFrames.DeleteAllRows();
    m_dlg.UpdateData(false);
    Save();
}

void FrameListSender::OnIntervalChange() {
    m_dlg.UpdateData(true);
    m_dlg.m_profile.WriteText("SEND SETTING", "INTERVAL", std::to_string(m_dlg.m_nInterval));
}

void FrameListSender::OnKillFocus() {
    m_dlg.UpdateData(true);
    Save();
}

// An invalid row stops the timer and leaves the buttons as they are, so the user sees
// that the run did not finish.
std::optional<ComposedFrame> FrameListSender::RowOrStop(size_t row) {
    const ListModel& list = m_dlg.m_listFrames;
    std::optional<ComposedFrame> frame = row < list.RowCount() ? ParseFrameListRow(list.RowCells(row)) : std::nullopt;
    if (!frame) m_dlg.m_platform.StopTimer(SEND_TIMER);
    return frame;
}

// A line that has no room for the run's next frame is slower than the run: the run
// ends at once, with one box, and the frame is not recorded. A line that is gone has
// had its box already.
bool FrameListSender::QueueRunPacket(std::span<const uint8_t> packet) {
    if (m_dlg.m_port.RequestRunWrite(packet.data(), packet.size())) return true;
    EndRun();
    if (!m_dlg.m_port.LineGone()) m_dlg.Message(RunOutpacesLineText(m_dlg.m_bEnglish));
    return false;
}

bool FrameListSender::SendRow(size_t row) {
    const std::optional<ComposedFrame> frame = RowOrStop(row);
    if (!frame || !QueueRunPacket(BuildDataPacket(ToCanFrame(*frame)))) return false;
    // The cells' own texts, in whichever language they were stored.
    const ListModel& list = m_dlg.m_listFrames;
    m_dlg.RecordSentFrame(list.Cell(row, FRAME_LIST_TYPE_COLUMN), list.Cell(row, FRAME_LIST_FORMAT_COLUMN), *frame,
                          FrameSource::FrameList);
    return true;
}

void FrameListSender::StartRun() {
    m_bRunning = true;
    m_dlg.ShowSendingState();
    m_dlg.m_platform.StartTimer(SEND_TIMER, SendTimerPeriodMs(m_dlg.m_nInterval));
}

void FrameListSender::EndRun() {
    m_dlg.m_platform.StopTimer(SEND_TIMER);
    m_bRunning = false;
    m_dlg.ShowSendingState();
}

void FrameListSender::SendMultiple() {
    m_dlg.UpdateData(true);
    m_dlg.m_nFrameIndex = 0;
    if (m_dlg.m_listFrames.RowCount() == 0) return;
    StartRun();
    if (SendRow(0)) {
        m_dlg.UpdateData(false);
        m_dlg.m_nFrameIndex = 1;
    }
}

void FrameListSender::OnTimer() {
    int& frameIndex = m_dlg.m_nFrameIndex;
    const SendTick tick = PlanSendTick(static_cast<size_t>(frameIndex), m_dlg.m_listFrames.RowCount(), m_dlg.m_bCyclic);
    frameIndex = static_cast<int>(tick.frameIndex);
    if (tick.row && SendRow(*tick.row)) {
        m_dlg.UpdateData(false);
        frameIndex = static_cast<int>(*tick.row + 1);
    }
    if (tick.runEnds) {
        EndRun();
        m_dlg.UpdateData(false);
    }
}

// What the run queued and the line has not begun stays behind.
void FrameListSender::Stop() {
    m_dlg.UpdateData(true);
    m_dlg.m_port.DiscardRunWrites();
    EndRun();
    m_dlg.m_nFrameIndex = 0;
    m_dlg.UpdateData(false);
}

}  // namespace tovrin
